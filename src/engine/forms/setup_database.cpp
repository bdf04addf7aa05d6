#include "engine/forms/setup_database.h"

#include "base/byte_reader.h"
#include "uefi/abi/system_table.h"
#include "uefi/device_path.h"
#include "uefi/firmware_volume.h"
#include "uefi/protocol.h"

namespace vorq::engine {
namespace {

constexpr uint32_t kPackageLengthMask = 0xFFFFFF;
constexpr uint16_t kNoDestination = 0xFFFF;

Result<ByteReader> ReaderAt(ByteView blob, size_t offset) {
  ByteReader reader(blob);
  TRY(reader.Seek(offset));
  return reader;
}

Result<std::vector<uint32_t>> ReadOffsets(ByteReader& reader, size_t count) {
  return ToElements<uint32_t>(TRY(reader.Bytes(count * sizeof(uint32_t))));
}

Result<std::vector<uint32_t>> ReadOffsetTable(ByteView blob, size_t table) {
  ByteReader reader = TRY(ReaderAt(blob, table));
  const uint32_t count = TRY(reader.Read<OffsetTable>()).count;
  return ReadOffsets(reader, count);
}

template <typename Record>
Result<std::vector<Record>> ReadRecords(ByteView blob, size_t table) {
  const std::vector<uint32_t> offsets = TRY(ReadOffsetTable(blob, table));
  std::vector<Record> records;
  for (const uint32_t offset : offsets)
    records.push_back(TRY(ReadAt<Record>(blob, table + offset)));
  return records;
}

Result<DatabaseControl> ReadControl(ByteView blob, size_t offset) {
  ByteReader reader = TRY(ReaderAt(blob, offset));
  const auto stored = TRY(reader.Read<StoredControl>());
  ControlRecord record{.type = stored.type,
                       .flags = stored.flags,
                       .question_id = stored.question_id,
                       .prompt_id = stored.prompt_id,
                       .help_id = stored.help_id,
                       .device_path_id = stored.device_path_id,
                       .identity = {stored.first_identity, stored.second_identity},
                       .variable_index = stored.variable_index,
                       .ref_question_id = stored.ref_question_id};
  if (stored.destination_page != kNoDestination) {
    record.destination_page = PageNumber{stored.destination_page};
  }
  record.manufacturing_default = ToVector(TRY(reader.Bytes(stored.value_width)));
  record.standard_default = ToVector(TRY(reader.Bytes(stored.value_width)));
  for (size_t row = 0; row < stored.default_count; ++row) {
    const uint16_t default_id = TRY(reader.U16());
    const ByteView value = TRY(reader.Bytes(stored.value_width));
    record.default_rows.push_back({default_id, ToVector(value)});
  }
  return DatabaseControl{std::move(record), stored.question_offset, stored.condition_offset};
}

Result<DatabasePage> ReadPage(ByteView blob, size_t offset, size_t control_area,
                              std::span<const DatabaseFormset> formsets) {
  ByteReader reader = TRY(ReaderAt(blob, offset));
  const auto stored = TRY(reader.Read<StoredPage>());
  DatabasePage page{{.form_id = stored.form_id,
                     .title_id = stored.title_id,
                     .parent_page = stored.parent_page,
                     .flags = stored.flags}};
  if (stored.page_id_index < formsets.size())
    page.record.formset = formsets[stored.page_id_index].id;
  const std::vector<uint32_t> controls = TRY(ReadOffsets(reader, stored.control_count));
  for (const uint32_t control : controls) {
    page.controls.push_back(TRY(ReadControl(blob, control_area + control)));
  }
  return page;
}

Result<std::vector<DatabaseFormset>> ReadFormsets(ByteView blob, const SetupDataHeader& header) {
  const auto ids = TRY(ReadRecords<PageIdRecord>(blob, header.page_id_table));
  const auto lengths = ToElements<FormsetLengthRow>(
      TRY(Slice(blob, header.formset_length_table,
                header.condition_variable_guid_list - header.formset_length_table)));
  std::vector<DatabaseFormset> formsets;
  for (size_t k = 0; k < ids.size(); ++k) {
    DatabaseFormset& formset = formsets.emplace_back(DatabaseFormset{ids[k]});
    if (k > 0 && k <= lengths.size()) {
      formset.package_length = lengths[k - 1].package_header & kPackageLengthMask;
    }
  }
  return formsets;
}

Result<SetupDatabase> ReadDatabase(ByteView blob) {
  const auto header = TRY(ReadAt<SetupDataHeader>(blob));
  SetupDatabase database{.root_formset_guid = header.root_formset_guid};
  database.formsets = TRY(ReadFormsets(blob, header));
  database.variables = TRY(ReadRecords<VariableRecord>(blob, header.variable_table));
  database.special_controls =
      TRY(ReadRecords<SpecialControlRow>(blob, header.condition_variable_guid_list));
  const std::vector<uint32_t> pages = TRY(ReadOffsetTable(blob, header.form_page_table));
  for (const uint32_t offset : pages) {
    DatabasePage page = TRY(ReadPage(blob, offset, header.control_area, database.formsets));
    page.record.page_number = static_cast<PageNumber>(database.pages.size());
    database.pages.push_back(std::move(page));
  }
  return database;
}

}  // namespace

Result<Bytes> FindSetupDataBlob(EFI_HANDLE image) {
  const auto* loaded = TRY(uefi::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image));
  const auto path = uefi::DevicePath::Copy(loaded->FilePath);
  if (path.IsEmpty()) return EFI_NOT_FOUND;
  const auto file = TRY(ReadAt<EFI_GUID>(path.Nodes().front().Data()));
  for (size_t instance = 0;; ++instance) {
    const uefi::PoolBytes section = TRY(
        uefi::ReadSection(loaded->DeviceHandle, file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance));
    ByteReader reader(section);
    if (reader.Guid().ValueOr({}) == kSetupDatabaseGuid) return ToVector(reader.Rest());
  }
}

Result<SetupDatabase> IndexSetupDataBlob(ByteView blob) {
  Result<SetupDatabase> database = ReadDatabase(blob);
  if (!database || database->variables.empty()) return EFI_VOLUME_CORRUPTED;
  database->title_lines = kEngineTitleLines;
  return database;
}

}  // namespace vorq::engine
