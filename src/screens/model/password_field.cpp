#include "screens/model/password_field.h"

#include "base/bytes.h"
#include "contracts/key_action.h"

namespace vorq::screens {
namespace {

// The box needs only the number of characters.
constexpr char16_t kStandIn = u'*';

// Growing a string moves it, and the old block would keep what it held.
void MakeRoom(String& text, size_t capacity) {
  if (text.capacity() >= capacity) return;
  String larger;
  larger.reserve(capacity);
  larger = text;
  Wipe(MutableElementBytes(text));
  text.swap(larger);
}

bool TypePasswordCharacter(String& text, size_t max_length, bool (*accepts)(char16_t),
                           gui::ItemReport& report) {
  if (report.key.action == KeyAction::Backspace) {
    if (!text.empty()) text.pop_back();
  } else if (!accepts(report.character) || text.size() >= max_length) {
    report.character = gui::kRefusedCharacter;
  } else {
    text.push_back(report.character);
  }
  return true;
}

}  // namespace

void BindPasswordField(PageItemNode& field, String& text, size_t max_length,
                       bool (*accepts)(char16_t character)) {
  MakeRoom(text, max_length);
  field.value_type = gui::ValueType::Password;
  OwnItem& item = field.Own();
  item.value = [&text] { return String(text.size(), kStandIn); };
  item.descriptor = [max_length] {
    return gui::TextDescriptor{.max_length = static_cast<uint16_t>(max_length)};
  };
  item.on_key = [&text, max_length, accepts](gui::ItemReport& key) {
    return TypePasswordCharacter(text, max_length, accepts, key);
  };
}

}  // namespace vorq::screens
