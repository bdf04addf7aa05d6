// What keys and pointer events mean to the menus.
#pragma once

#include "contracts/key_action.h"
#include "contracts/key_code_input.h"
#include "contracts/post_manager.h"

namespace vorq::post {

// Keys without a modifier.
constexpr PostKeyResult ScanKey(uint16_t scan_code) { return {scan_code, CHAR_NULL, 0}; }
constexpr PostKeyResult CharacterKey(char16_t character) { return {SCAN_NULL, character, 0}; }

bool KeyMatches(const KeyCodeRecord& key, const PostKeyResult& wanted);

KeyAction MapKeyToAction(const KeyCodeRecord& key);
KeyAction MapMouseToAction(const TextPointerEvent& event);

}  // namespace vorq::post
