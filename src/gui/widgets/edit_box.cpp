#include "gui/widgets/edit_box.h"

#include "base/bytes.h"
#include "gui/core/keyboard_glue.h"
#include "gui/core/text_element.h"
#include "gui/core/toolkit_host.h"
#include "gui/widgets/keyboard_panel.h"
#include "gui/widgets/value_text.h"

namespace vorq::gui {
namespace {

constexpr char16_t kMaskCharacter = u'*';
// Receivers tell EditBegin from a finished entry by its having a parameter at all.
constexpr uint64_t kEditBeginParameter = 1;
// The bits of the input forward state.
constexpr uint64_t kCommittedByPlus = 1 << 0;
constexpr uint64_t kCommittedByMinus = 1 << 1;

// A password box keeps only the number of characters, and wipes the text that it was given.
Value MaskedPassword(Value value) {
  auto* text = std::get_if<String>(&value);
  if (text == nullptr) return value;
  String mask(text->size(), kMaskCharacter);
  Wipe(MutableElementBytes(*text));
  return mask;
}

bool IsKeyboardPanel(const CView* view) {
  const CKeyboardPanel* panel = KeyboardGlue::Get().panel.Get();
  return panel != nullptr && view == &panel->GetView();
}

}  // namespace

CEditBox::CEditBox(CView& parent) : CControl(parent), text_(AddText(GetContentView())) {
  text_.Style().vertical_align = VerticalAlign::Top;
  Stretch(text_.GetView());
  GetView().SetDrawBody(true);
  GetView().SetDrawOutline(true);
  GetView().SetDrawShadow(true);
  ShowDecoration(Looks()[Look::Normal].outline, Looks()[Look::Normal].body);
}

CView* CEditBox::GetContent() { return &text_.GetView(); }

void CEditBox::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::LabelHAlign) {
      text_.Style().vertical_align = VerticalAlign{record.Byte()};
    } else if (record.Tag() == AttrTag::LabelX) {
      text_.GetView().SetX(record.Int());
    } else if (record.Tag() == AttrTag::AutoCommit) {
      auto_commit_ = record.Flag();
    }
  }
  ApplyFont(text_);
  UpdateForeground(text_.GetView(), Looks()[Look::Normal].foreground);
  AdoptBackground();
}

void CEditBox::RefreshLook() {
  const Look look = GetUnselectedLook();
  const Look text_look = look == Look::HoverFocused ? Look::Hover : look;
  ShowBackground(text_look);
  UpdateForeground(text_.GetView(), Looks()[text_look].foreground);
  // Without colours for both at once, a box that is clicked would lose its frame.
  const bool is_unset = Looks()[look].outline == 0 && Looks()[look].body == 0;
  const LookStyle& frame = Looks()[look == Look::HoverFocused && is_unset ? Look::Focused : look];
  ShowDecoration(frame.outline, frame.body);
}

// ---- The text

std::optional<NumberRange> CEditBox::GetRange() const {
  const auto* descriptor = GetDescriptorAs<NumberDescriptor>();
  if (descriptor == nullptr || !IsNumberType(GetValueType())) return std::nullopt;
  return NumberRange(*descriptor, GetValueType());
}

NumberFormat CEditBox::GetFormat() const {
  const auto* descriptor = GetDescriptorAs<NumberDescriptor>();
  return descriptor != nullptr ? descriptor->format : NumberFormat::SignedDecimal;
}

size_t CEditBox::MaxLength() const {
  if (const std::optional<NumberRange> range = GetRange()) return range->MaxLength();
  const auto* descriptor = GetDescriptorAs<TextDescriptor>();
  return descriptor != nullptr && (IsString() || IsPassword()) ? descriptor->max_length : 0;
}

void CEditBox::SetValue(Value value) {
  if (IsPassword()) value = MaskedPassword(std::move(value));
  CControl::SetValue(std::move(value));
  entry_.reset();
  edited_ = false;
  std::optional<String> text = FormatValueText(GetValue(), GetValueType(), GetFormat());
  if (!text) return;
  if (MaxLength() != 0) entry_.emplace();
  ShowCommitted(std::move(*text));
  if (!text_.GetText().empty()) FitTo(text_);
}

void CEditBox::ShowCommitted(String text) {
  committed_ = std::move(text);
  RestoreEntry();
}

// A stored value can be longer than any entry. It is shown whole all the same.
void CEditBox::RestoreEntry() {
  if (entry_) entry_ = committed_.substr(0, MaxLength());
  if (IsPassword()) return ShowEntry();
  text_.SetText(committed_);
}

void CEditBox::ShowEntry() { text_.SetText(entry_ ? *entry_ : String()); }

// ---- Typing. Any report may come back with a new value, or with none.

bool CEditBox::OnKeyEvent(const KeyEvent& event) {
  return (IsInteractive() && Edit(event)) || CControl::OnKey(event.action);
}

bool CEditBox::Edit(const KeyEvent& event) {
  switch (event.action) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::Tab:
    case KeyAction::BackTab: return false;
    case KeyAction::Enter: return Commit();
    case KeyAction::Plus:
    case KeyAction::Minus: return OnPlusOrMinus(event);
    case KeyAction::Backspace: return Erase(event);
    case KeyAction::Space: return TypeSpace();
    default: return TypeKey(event);
  }
}

bool CEditBox::TypeKey(const KeyEvent& event) {
  const bool replaces_text = auto_commit_ && !edited_;
  if (!entry_ || event.record.scan_code != 0 || event.record.character == 0) return false;
  if (!HasRoom() && !replaces_text) return false;
  ReportEditBegin();
  if (replaces_text && entry_) entry_->clear();
  return TypeCharacter(event);
}

bool CEditBox::TypeCharacter(const KeyEvent& event) {
  std::optional<char16_t> character = event.record.character;
  if (IsPassword()) {
    character = OfferPasswordKey(event);
    if (character == 0 || character == kRefusedCharacter) return false;
  } else if (const std::optional<NumberRange> range = GetRange()) {
    character = range->AcceptDigit(*character);
  }
  edited_ = true;
  if (character && HasRoom()) entry_->push_back(IsPassword() ? kMaskCharacter : *character);
  ShowEntry();
  return true;
}

bool CEditBox::TypeSpace() {
  if (!IsString() || !HasRoom()) return false;
  entry_->push_back(u' ');
  edited_ = true;
  ShowEntry();
  return true;
}

bool CEditBox::Erase(const KeyEvent& event) {
  if (!entry_ || entry_->empty()) return false;
  if (!edited_) ReportEditBegin();
  if (entry_ && !entry_->empty()) entry_->pop_back();
  edited_ = true;
  ShowEntry();
  if (IsPassword()) OfferPasswordKey(event);
  return true;
}

// Except in a password, the key goes on to the page after it has acted.
bool CEditBox::OnPlusOrMinus(const KeyEvent& event) {
  const KeyAction action = event.action;
  if (IsPassword()) return event.record.scan_code == 0 && HasRoom() && TypeCharacter(event);
  if (!IsString()) {
    Step(action == KeyAction::Plus);
  } else if (!auto_commit_ || edited_) {
    TypeKey(event);  // Once typing has begun, both belong to the text: "my-host".
  } else {
    GetHost().SetInputForwardState(action == KeyAction::Plus ? kCommittedByPlus
                                                             : kCommittedByMinus);
    Commit();
    GetHost().SetInputForwardState(0);
  }
  return false;
}

void CEditBox::Step(bool up) {
  if (!entry_) return;
  ReportEditBegin();
  const std::optional<NumberRange> range = GetRange();
  const std::optional<uint64_t> number = range ? range->Parse(committed_) : std::nullopt;
  if (!number) return;
  String text = range->Format(range->StepValue(*number, up));
  if (text.size() > MaxLength()) return;
  ShowCommitted(std::move(text));
  if (auto_commit_) Commit();
}

void CEditBox::ReportEditBegin() { ReportUnchecked(ItemAction::EditBegin, kEditBeginParameter); }

char16_t CEditBox::OfferPasswordKey(const KeyEvent& event) {
  ItemReport report{.action = ItemAction::Key, .key = event, .character = event.record.character};
  Send(report);
  return report.character;
}

// ---- Committing

bool CEditBox::Commit() {
  // First, because a dialog that the report opens takes the focus, which would commit again.
  edited_ = false;
  HideKeyboardPanel();
  if (!entry_) return false;
  // The item has had the password's characters one by one; Enter only moves on.
  if (IsPassword()) return GetView().OfferKeyToAncestors(KeyAction::Down);
  if (const std::optional<NumberRange> range = GetRange()) {
    CommitValue(*range);
  } else {
    CommitString();
  }
  return true;
}

void CEditBox::CommitString() {
  const auto* limits = GetDescriptorAs<TextDescriptor>();
  if (limits == nullptr || entry_->size() < limits->min_length) return RestoreEntry();
  ReportUnchecked(ItemAction::Activate, *entry_);
}

void CEditBox::CommitValue(const NumberRange& range) {
  // An untouched entry may be only the beginning of a stored number that is too long for the box.
  const bool is_cut = committed_.size() > MaxLength() && text_.GetText() == committed_;
  const std::optional<uint64_t> number = range.Parse(is_cut ? committed_ : *entry_);
  if (!number || !range.IsInRange(*number)) {
    RestoreEntry();
    return GetHost().ShowInvalidInputRange(GetItem());
  }
  const uint64_t snapped = range.SnapToStep(*number);
  ShowCommitted(range.Format(snapped));
  if (GetView().IsFocusable()) ReportUnchecked(ItemAction::Activate, snapped);
}

void CEditBox::CommitIfAutomatic() {
  if (auto_commit_ && edited_) Commit();
}

// ---- The pointer and the focus

void CEditBox::OnClick(const PointerEvent& /*event*/) {
  if (!IsInteractive()) return;
  const bool is_decimal = IsNumberType(GetValueType()) && GetFormat() != NumberFormat::Hexadecimal;
  ShowKeyboardForEdit(is_decimal ? KeyboardMode::Decimal : KeyboardMode::Full);
  RefreshLook();
}

// A click on the on-screen keyboard is a key, and must not end the entry that it adds to.
void CEditBox::OnReleaseOutside(const PointerEvent& event) {
  if (!IsInteractive() || IsKeyboardPanel(event.hit)) return;
  HideKeyboardPanel();
  CommitIfAutomatic();
  RefreshLook();
}

// An emptied password stays empty: its item has let go of the characters that a mask would claim.
void CEditBox::OnFocusLost() {
  CControl::OnFocusLost();
  if (entry_ && entry_->empty() && !IsPassword()) RestoreEntry();
  CommitIfAutomatic();
  HideKeyboardPanel();
}

}  // namespace vorq::gui
