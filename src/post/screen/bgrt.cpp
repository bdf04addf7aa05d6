#include "post/screen/bgrt.h"

#include <numeric>

#include "base/build_settings.h"
#include "gfx/codec/bmp_encoder.h"
#include "post/screen/post_display.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

using Table = EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE;

constexpr size_t kLeastImageAllocation = 4 * kMiB;

static_assert(settings::kAcpiOemId.size() == sizeof(EFI_ACPI_DESCRIPTION_HEADER::OemId));
static_assert(settings::kAcpiOemTableId.size() <= sizeof(EFI_ACPI_DESCRIPTION_HEADER::OemTableId));

Result<Buffer> CaptureLogoAsBmp(PostDisplay& display, const gfx::Rect& area) {
  const auto logo = display.CopyFromScreen(area);
  if (!logo) return EFI_NOT_FOUND;
  const Buffer file = TRY(gfx::EncodeBmp(*logo));
  Buffer image = TRY(Buffer::Allocate(std::max(file.size(), kLeastImageAllocation)));
  CopyBytes(image, file);
  return image;
}

Table BuildBgrtTable(const Buffer& image, gfx::Point offset) {
  Table table = {.Header = {.Signature = {'B', 'G', 'R', 'T'},
                            .Length = sizeof(Table),
                            .Revision = 1,
                            .OemRevision = settings::kAcpiOemRevision,
                            .CreatorId = {'K', 'L', 'O', ' '},
                            .CreatorRevision = settings::kAcpiCreatorRevision},
                 .Version = 1,
                 .Status = EFI_ACPI_BGRT_STATUS_DISPLAYED,
                 .ImageType = EFI_ACPI_BGRT_IMAGE_TYPE_BMP,
                 .ImageAddress = reinterpret_cast<uintptr_t>(image.data()),
                 .ImageOffsetX = static_cast<uint32_t>(offset.x),
                 .ImageOffsetY = static_cast<uint32_t>(offset.y)};
  settings::kAcpiOemId.copy(table.Header.OemId, sizeof(table.Header.OemId));
  settings::kAcpiOemTableId.copy(table.Header.OemTableId, sizeof(table.Header.OemTableId));
  return table;
}

EFI_STATUS Install(Table& table, size_t& key) {
  auto* acpi = TRY(uefi::LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>());
  const ByteView bytes = BytesOf(table);
  table.Header.Checksum -= static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0));
  return acpi->InstallAcpiTable(acpi, &table, sizeof(table), &key);
}

EFI_STATUS Uninstall(size_t key) {
  auto* acpi = TRY(uefi::LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>());
  return acpi->UninstallAcpiTable(acpi, key);
}

}  // namespace

PublishedBgrt::~PublishedBgrt() { RemoveBgrtTable(); }

void PublishedBgrt::PublishBgrtTable(PostDisplay& display, const gfx::Rect& area) {
  auto captured = CaptureLogoAsBmp(display, area);
  if (!captured) return;
  Table built = BuildBgrtTable(*captured, area.Origin());
  size_t installed_key = 0;
  if (Failed(Install(built, installed_key))) return;

  RemoveBgrtTable();
  image = *std::move(captured);
  storage = built;
  table = &storage;
  key = installed_key;
}

void PublishedBgrt::ClearBgrtDisplayedStatus() {
  if (!table || table->Status == 0) return;
  // The firmware holds a copy, so a change means installing the table anew.
  if (Failed(Uninstall(key))) return;
  table->Status = 0;
  if (Failed(Install(*table, key))) table = nullptr;
}

void PublishedBgrt::RemoveBgrtTable() {
  if (!table || Failed(Uninstall(key))) return;
  table = nullptr;
  image = {};
}

}  // namespace vorq::post
