#include "engine/hooks.h"

namespace vorq::engine {
namespace {

const HookTable& Table() { return Hooks::Get().table; }

template <typename Input>
KeyAction Translate(HookTable::Members<KeyAction(const Input&)> members, const Input& input) {
  KeyAction action = KeyAction::Other;
  for (auto* member : members) action = member(input);
  return action;
}

}  // namespace

void CallHook(HookId id) {
  for (const HookTable::Row& row : Table().rows) {
    if (row.id == id) row.member();
  }
}

void CallPollPostKeysHook() { CallHook(HookId::HookPollPostKeys); }

bool CallPostPasswordHook() {
  bool any = false;
  for (auto* member : Table().check_post_password) any |= member();
  return any;
}

KeyAction TranslateKeyToAction(const KeyCodeRecord& key) {
  return Translate(Table().translate_key, key);
}

KeyAction TranslatePointerToAction(const TextPointerEvent& event) {
  return Translate(Table().translate_pointer, event);
}

void CallEncodePasswordHook(std::span<char16_t> password) {
  for (auto* member : Table().encode_password) member(password);
}

TextColors GetTextColors() {
  TextColors colors = {};
  for (auto* member : Table().get_text_colors) member(colors);
  return colors;
}

void CallLoadDefaultsHook(const ValueSet& defaults) {
  for (auto* member : Table().load_defaults) member(defaults);
}

}  // namespace vorq::engine
