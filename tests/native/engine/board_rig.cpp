/*
 * Boots the engine on fake firmware and lets a test script and inspect it. The constructor fills
 * the variable store first, then starts the form owner, then the engine on the board's database,
 * and last installs the engine's form browser protocol. ScriptedPost answers from maps that a test
 * fills, and SetOptions keeps those maps in step with the firmware variables.
 */
#include "board_rig.h"

#include "base/byte_writer.h"
#include "engine/form_browser.h"
#include "fake/handles.h"
#include "fake/hardware.h"
#include "forms/setup.h"
#include "reference_board/common/log.h"

namespace vorq::test {

using namespace engine;

Bytes Words(const std::vector<uint16_t>& words) { return ToVector(ElementBytes(words)); }

std::vector<OptionState> ScriptedPost::Options(OptionList list) const {
  return lists.contains(list) ? lists.at(list) : std::vector<OptionState>();
}

// Replaces the whole record that has this number, not just its attributes. A number that is not in
// the list changes nothing.
void ScriptedPost::SetAttributes(OptionList list, const OptionState& option) {
  for (OptionState& known : lists[list]) {
    if (known.number == option.number) known = option;
  }
}

std::optional<LegacyOptionState> ScriptedPost::FindLegacyOption(uint16_t number) const {
  if (!legacy.contains(number)) return std::nullopt;
  return legacy.at(number);
}

BoardRig::BoardRig(const std::vector<fake::Variable>& stored) {
  fake::Variables& variables = firmware.variables();
  variables.Put(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE, ToVector(BytesOf("en-US;fr-FR;chs")),
                uefi::kVolatileRuntime);
  variables.Put(u"PlatformLang", EFI_GLOBAL_VARIABLE, ToVector(BytesOf("en-US")));
  for (const fake::Variable& v : stored) variables.Put(v.name, v.guid, v.data, v.attributes);

  Require(owner.Start() == EFI_SUCCESS, "the form owner did not start");
  // The database begins with a GUID, and the index takes only the bytes after it.
  Start(*IndexSetupDataBlob(ByteView(forms::setup::kDatabase).subspan(sizeof(EFI_GUID))), &boot);
  firmware.handles().Install(Engine::Get().form_browser().protocol());
}

std::vector<fake::Variable> BoardRig::NonVolatile() {
  std::vector<fake::Variable> kept = firmware.variables().all();
  std::erase_if(kept,
                [](const auto& v) { return (v.attributes & EFI_VARIABLE_NON_VOLATILE) == 0; });
  return kept;
}

Bytes BoardRig::Stored(StringView name, const EFI_GUID& guid) {
  return firmware.variables().Data(name, guid).value_or(Bytes());
}

// An absent variable reads as empty bytes, so the variable must exist and hold at least offset +
// width bytes for the slice to be there.
uint64_t BoardRig::Stored(const forms::FormField& field) {
  return LoadUnsigned(*Slice(Stored(field.variable), field.offset, field.width));
}

void BoardRig::SetOptions(OptionList list, const std::vector<OptionState>& options) {
  const String kind = list == OptionList::Boot ? u"Boot" : u"Driver";
  std::vector<uint16_t> order;
  for (const OptionState& option : options) {
    order.push_back(option.number);
    // The number becomes four upper-case hex digits, so boot option 0x1F is stored as Boot001F.
    // Its six bytes are the attributes and then the number.
    firmware.variables().Put(Format(u"%s%04X", kind, option.number), EFI_GLOBAL_VARIABLE,
                             ByteWriter().U32(option.attributes).U16(option.number).Take());
  }
  firmware.variables().Put(kind + u"Order", EFI_GLOBAL_VARIABLE, Words(order));
  boot.lists[list] = options;
}

std::string BoardRig::BoardLog() {
  std::string log;
  for (const auto& write : firmware.hardware().ports.writes) {
    if (write.address == board::kDebugPort) log += static_cast<char>(write.value);
  }
  return log;
}

}  // namespace vorq::test
