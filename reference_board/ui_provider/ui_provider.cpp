#include "reference_board/ui_provider/ui_provider.h"

#include "contracts/engine_setup_record.h"
#include "contracts/key_code_input.h"
#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "uefi/firmware.h"
#include "uefi/sized_query.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

template <typename... Arguments>
EFI_STATUS Say(StringView format, const Arguments&... arguments) {
  const String line = Format(format, arguments...);
  Log(u"ui provider: %s", line);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut;
  return out->OutputString(out, (line + u"\r\n").c_str());
}

String TextOf(uint16_t id, EFI_HII_HANDLE package = nullptr) {
  auto* strings = uefi::FindProtocol<EFI_HII_STRING_PROTOCOL>();
  if (strings == nullptr) return {};
  if (package == nullptr) package = LineUiProvider::Get().strings;
  const Result<Buffer> text = uefi::QuerySized([&](void* buffer, size_t* size) {
    return strings->GetString(strings, "en-US", package, id, static_cast<char16_t*>(buffer), size,
                              nullptr);
  });
  return text ? Utf16FromBytes(*text) : String();
}

// Up to Enter; Escape gives EFI_ABORTED. Nothing is echoed.
Result<String> ReadLine(size_t max_length) {
  String line;
  while (true) {
    const KeyCodeRecord key = TRY(PollUntilKey());
    if (key.scan_code == SCAN_ESC) return EFI_ABORTED;
    if (key.character == CHAR_CARRIAGE_RETURN) return line;
    if (key.character == CHAR_BACKSPACE && !line.empty()) line.pop_back();
    if (key.character >= u' ' && line.size() < max_length) line.push_back(key.character);
  }
}

EFI_STATUS ReadInto(char16_t* text, size_t max_length) {
  CopyToField({text, max_length + 1}, TRY(ReadLine(max_length)));
  return EFI_SUCCESS;
}

EFI_STATUS ShowMessage(const char16_t* title, const char16_t* message, PostBoxType /*type*/,
                       uint8_t* button) {
  Say(u"%s: %s [Enter/Esc]", title, message);
  const bool accepted = static_cast<bool>(ReadLine(0));
  if (button != nullptr) *button = accepted ? 0 : 1;
  return EFI_SUCCESS;
}

EFI_STATUS ShowMenu(EFI_HII_HANDLE package, uint16_t title_id, uint16_t /*legend_id*/,
                    PostMenuItem* items, uint16_t item_count, uint16_t* selection) {
  constexpr size_t kMaxDigits = 5;
  const auto offered = [&](uint64_t i) {
    return i < item_count && items[i].state == PostMenuItemState::Normal &&
           items[i].string_id > PostMenuItem::kUnlistedStringId;
  };
  Say(u"%s", TextOf(title_id, package));
  for (uint16_t i = 0; i < item_count; ++i) {
    if (offered(i)) Say(u"%d) %s", i, TextOf(items[i].string_id, package));
  }
  std::optional<uint64_t> choice;
  while (!choice || !offered(*choice)) choice = ParseUnsigned(TRY(ReadLine(kMaxDigits)));
  *selection = static_cast<uint16_t>(*choice);
  return EFI_SUCCESS;
}

EFI_STATUS ShowTextEntry(EFI_HII_HANDLE package, uint16_t title_id, PostTextEntryField* fields,
                         uint16_t field_count, PostTextEntryFilter /*filter*/) {
  Say(u"%s", TextOf(title_id, package));
  for (const PostTextEntryField& field : std::span(fields, field_count)) {
    Say(u"%s", TextOf(field.prompt_string_id, package));
    TRY(ReadInto(field.text, field.max_length));
  }
  return EFI_SUCCESS;
}

AccessLevel PromptForPassword(PasswordGate gate, uint8_t* tries, uint64_t* /*timeout*/) {
  const auto record =
      uefi::ReadVariableAs<EngineSetupRecord>({EngineSetupRecord::kName, EngineSetupRecord::kGuid});
  for (; record && *tries > 0; --*tries) {
    Say(u"Password to %s:", gate == PasswordGate::Boot ? u"boot" : u"enter setup");
    PasswordText plain = {};
    ReadLine(kMaxPasswordLength).ValueOr({}).copy(plain.data(), plain.size());
    UpperCaseText(plain);
    PasswordText encoded = plain;
    EncodePassword(encoded);
    const AccessLevel level = record->LevelOpenedBy(ElementBytes(plain), ElementBytes(encoded));
    if (level == AccessLevel::None) continue;
    return IsInstalled(record->administrator_password) ? level : AccessLevel::Administrator;
  }
  return AccessLevel::None;
}

void FillBoxEntries(UiProviderProtocol& table) {
  table.ShowPostMessageBox = ShowMessage;
  table.ShowPostMessageBoxEx = [](auto title, auto message, auto, auto, auto type, auto, auto, auto,
                                  auto, auto button,
                                  auto) { return ShowMessage(title, message, type, button); };
  table.ShowPostInfoBox = [](auto title, auto message, auto, EFI_EVENT* timer) {
    if (timer != nullptr) *timer = nullptr;
    return Say(u"%s: %s", title, message);
  };
  table.ShowPostMenu = ShowMenu;
  table.ShowPostTextEntryBox = ShowTextEntry;
  table.ShowPostProgressBox = [](auto request, auto title, auto message, auto, auto percent, auto,
                                 auto) {
    if (request == PostProgressRequest::Close) return EFI_SUCCESS;
    return Say(u"%s %s %d%%", title, message, percent);
  };
  table.StartPostProgressBar = [](auto, auto, auto, auto, auto steps) {
    return Say(u"%d steps to go", steps);
  };
  table.AdvancePostProgressBar = [] { return Say(u"one step done"); };
}

void FillPasswordEntries(UiProviderProtocol& table) {
  table.PromptForPassword = PromptForPassword;
  table.DrawPasswordBox = [](auto title_id, auto, uint64_t* column, uint64_t* row) {
    *column = *row = 0;
    Say(u"%s", TextOf(title_id));
  };
  table.ReadPasswordText = [](auto text, auto max_length, auto, auto, auto) {
    return ReadInto(text, max_length);
  };
  table.ShowPasswordBoxMessage = [](auto, auto message_id, auto, auto, bool wait) {
    Say(u"%s", TextOf(message_id));
    if (wait) std::ignore = ReadLine(0);
  };
}

}  // namespace

EFI_STATUS LineUiProvider::Start() {
  if (NumberSetting(u"ui_provider") == 0) return EFI_SUCCESS;
  FillBoxEntries(protocol_);
  FillPasswordEntries(protocol_);
  protocol_.Attach = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) {};
  protocol_.ShareData = [](UiSharedData id, bool, void* first, void*) {
    if (id == UiSharedData::StringPackage) Get().strings = first;
    return EFI_SUCCESS;
  };
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  return EFI_SUCCESS;
}

}  // namespace vorq::board
