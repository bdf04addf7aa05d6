#include "engine/forms/callbacks.h"

#include "base/scope.h"
#include "engine/engine.h"
#include "engine/forms/callback_state.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/options.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/page_set.h"
#include "engine/forms/page_set_state.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "engine/links.h"
#include "engine/save.h"
#include "engine/values.h"
#include "engine/variable_cache.h"

namespace vorq::engine {
namespace {

// The engine's own package has no owner to call.
bool IsEngineHandle(Engine& engine, EFI_HII_HANDLE handle) {
  return handle == kOwnPackage || handle == engine.hii().own_handle;
}

// What a callback receives and may change. The bytes cover an EFI_IFR_TYPE_VALUE at least.
struct CallbackValue {
  CallbackValue(EFI_IFR_TYPE value_type, ByteView content)
      : type(value_type), bytes(std::max(content.size(), sizeof(EFI_IFR_TYPE_VALUE))) {
    CopyBytes(bytes, content);
  }

  EFI_IFR_TYPE type;
  Bytes bytes;
};

EFI_BROWSER_ACTION ToBrowserAction(CallbackKind kind) {
  switch (kind) {
    case CallbackKind::Change: return EFI_BROWSER_ACTION_CHANGING;
    case CallbackKind::Retrieve: return EFI_BROWSER_ACTION_RETRIEVE;
    case CallbackKind::FormOpen: return EFI_BROWSER_ACTION_FORM_OPEN;
    case CallbackKind::FormClose: return EFI_BROWSER_ACTION_FORM_CLOSE;
    case CallbackKind::DefaultStandard: return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    default: return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
  }
}

EFI_IFR_TYPE GetValueType(Opcode question) {
  switch (question.op()) {
    case EFI_IFR_CHECKBOX_OP: return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_DATE_OP: return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP: return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP: return EFI_IFR_TYPE_BUFFER;
    default:
      return static_cast<EFI_IFR_TYPE>(question.As<EFI_IFR_FLAGGED_QUESTION>().Flags &
                                       EFI_IFR_NUMERIC_SIZE);
  }
}

// The owner's status, and what it asks the browser to do.
struct Answer {
  EFI_STATUS status = EFI_SUCCESS;
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
};

Answer CallOwner(CallbackState& state, const EFI_HII_CONFIG_ACCESS_PROTOCOL& owner,
                 EFI_BROWSER_ACTION action, uint16_t question_id, CallbackValue& value) {
  const ScopedValue busy(state.config_access_busy, true);
  Answer answer;
  answer.status =
      owner.Callback(&owner, action, question_id, value.type,
                     reinterpret_cast<EFI_IFR_TYPE_VALUE*>(value.bytes.data()), &answer.request);
  return answer;
}

// Marks a spare string, for its package may have been replaced and the id given to another text.
constexpr StringView kSpareText = u"\uFFFC";

bool HoldsSpareText(EFI_HII_HANDLE handle, StringId id) {
  String text = GetHiiString(handle, id).value_or(String());
  const bool is_spare = text == kSpareText;
  Wipe(MutableElementBytes(text));
  return is_spare;
}

// HII never frees a string id, so callbacks take turns with them.
StringId BorrowString(CallbackState& state, EFI_HII_HANDLE handle, StringView text) {
  std::vector<SpareString>& spares = state.spare_strings;
  const auto spare = std::find_if(spares.begin(), spares.end(), [handle](const SpareString& entry) {
    return entry.hii_handle == handle;
  });
  if (spare != spares.end()) {
    const StringId id = spare->id;
    spares.erase(spare);
    if (HoldsSpareText(handle, id)) {
      SetStringAllLanguages(handle, id, text);
      if (!HoldsSpareText(handle, id)) return id;
    }
  }
  return NewStringAllLanguages(handle, text);
}

// This also takes a password out of the database.
void ReturnString(CallbackState& state, EFI_HII_HANDLE handle, StringId id) {
  if (id == kNoString) return;
  SetStringAllLanguages(handle, id, kSpareText);
  state.spare_strings.push_back({handle, id});
}

// One exchange with the owner of a control.
class ControlCallback : Pinned {
 public:
  ControlCallback(Engine& engine, ControlRecord control, CallbackKind kind)
      : engine_(engine),
        control_(std::move(control)),
        kind_(kind),
        previous_value_(std::exchange(engine.callbacks().previous_value, std::nullopt)),
        typed_text_(std::exchange(engine.callbacks().previous_string, std::nullopt)) {}

  ~ControlCallback() {
    Wipe(value_);
    if (previous_value_) Wipe(previous_value_->bytes);
    if (typed_text_) Wipe(MutableElementBytes(*typed_text_));
  }

  EFI_STATUS Run() {
    if (IsEngineHandle(engine_, control_.hii_handle) || !IsQuestion(control_.question))
      return EFI_SUCCESS;
    owner_ = TRY(FindOwner());
    if (kind_ == CallbackKind::FormOpen) return Send({EFI_IFR_TYPE_UNDEFINED, {}});
    if (control_.question.op() == EFI_IFR_REF_OP) return Send({EFI_IFR_TYPE_REF, {}});
    if (control_.question.op() == EFI_IFR_ACTION_OP) {
      const StringId config = control_.question.As<EFI_IFR_ACTION>().QuestionConfig;
      CallbackValue value(EFI_IFR_TYPE_OTHER, BytesOf(config));
      return Confirm(InvokeConfigAccessCallback(ToBrowserAction(kind_), value), value);
    }
    value_.resize(GetControlStorageWidth(control_));
    TRY(engine_.values().cache.GetVariableValue(control_.variable_index, control_.var_offset,
                                                value_));
    TRY(RestorePreviousValue());
    const bool is_text =
        control_.type == ControlType::String || control_.type == ControlType::Password;
    return is_text ? ExchangeText() : ExchangeValue();
  }

  EFI_STATUS SendOnly(CallbackValue value) {
    owner_ = TRY(GetFormOwner(control_.hii_handle));
    return Send(std::move(value));
  }

 private:
  // An edit that no owner can judge is undone.
  Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> FindOwner() {
    const auto owner = GetFormOwner(control_.hii_handle);
    if (!owner) RestorePreviousValue();
    return owner;
  }

  bool HasPreviousValue() const {
    return previous_value_ && previous_value_->variable_index == control_.variable_index &&
           previous_value_->offset == control_.var_offset;
  }

  EFI_STATUS RestorePreviousValue() const {
    return HasPreviousValue() ? Store(previous_value_->bytes) : EFI_SUCCESS;
  }

  EFI_STATUS Store(ByteView bytes) const {
    return engine_.values().cache.SetVariableValue(control_.variable_index, control_.var_offset,
                                                   bytes);
  }

  EFI_STATUS Send(CallbackValue value) {
    return InvokeConfigAccessCallback(ToBrowserAction(kind_), value);
  }

  EFI_STATUS InvokeConfigAccessCallback(EFI_BROWSER_ACTION action, CallbackValue& value) {
    CallbackState& state = engine_.callbacks();
    const ScopedValue context(state.context, {control_.hii_handle, control_.variable_index});
    const ScopedValue discard(state.discard_requested, false);
    Answer answer;
    {
      const ScopedValue active(state.form_callback_active, true);
      answer = CallOwner(state, *owner_, action, control_.question_id, value);
    }
    if (Succeeded(answer.status)) {
      ResetRemovedPages(engine_);
      HandleBrowserActionRequest(engine_, answer.request);
    }
    accepted_ =
        (Succeeded(answer.status) || answer.status == EFI_NOT_FOUND) && !state.discard_requested;
    return Failed(answer.status) ? answer.status : EFI_SUCCESS;
  }

  // Follows an accepted CHANGING with CHANGED. The owner may have gone away in between.
  EFI_STATUS Confirm(EFI_STATUS status, CallbackValue& value) {
    if (kind_ != CallbackKind::Change || Failed(status)) return status;
    owner_ = GetFormOwner(control_.hii_handle).ValueOr(nullptr);
    if (owner_ != nullptr) InvokeConfigAccessCallback(EFI_BROWSER_ACTION_CHANGED, value);
    return EFI_SUCCESS;
  }

  EFI_STATUS ExchangeValue() {
    CallbackValue value(GetValueType(control_.question), value_);
    const EFI_STATUS status = InvokeConfigAccessCallback(ToBrowserAction(kind_), value);
    if (accepted_) Store(ByteView(value.bytes).first(value_.size()));
    return Confirm(status, value);
  }

  EFI_STATUS ExchangeText() {
    const bool is_password = control_.type == ControlType::Password;
    const bool typed = is_password && typed_text_;
    String sent = typed ? *typed_text_ : Utf16FromBytes(value_);
    const StringId id = BorrowString(engine_.callbacks(), control_.hii_handle, sent);
    CallbackValue value(EFI_IFR_TYPE_STRING, BytesOf(id));
    EFI_STATUS status = InvokeConfigAccessCallback(ToBrowserAction(kind_), value);

    std::optional<String> answered;
    if (accepted_) answered = GetHiiString(control_.hii_handle, *ReadAt<StringId>(value.bytes));
    if (answered && is_password && !typed && answered == sent) {
      // What is cached is the stored form already.
      if (HasPreviousValue()) Store(value_);
    } else if (answered) {
      StoreText(*answered);
    }
    status = Confirm(status, value);

    ReturnString(engine_.callbacks(), control_.hii_handle, id);
    Wipe(MutableElementBytes(sent));
    if (answered) Wipe(MutableElementBytes(*answered));
    return status;
  }

  void StoreText(StringView text) const {
    const bool encoded = control_.type == ControlType::Password &&
                         IsPasswordVariableControl(control_) && !text.empty();
    Bytes stored(value_.size());
    if (encoded) {
      CopyBytes(stored, engine_.post().EncodePasswordCopy(text, stored.size()));
    } else {
      CopyBytes(stored, ElementBytes(text));
    }
    Store(stored);
    Wipe(stored);
  }

  Engine& engine_;
  // A copy, since what the owner asks for can make the screens drop their control.
  const ControlRecord control_;
  const CallbackKind kind_;
  std::optional<PreviousValue> previous_value_;
  std::optional<String> typed_text_;
  const EFI_HII_CONFIG_ACCESS_PROTOCOL* owner_ = nullptr;
  Bytes value_;  // The cached value before the previous one was put back.
  bool accepted_ = false;
};

void CallScreens(Engine& engine, void (ScreensLink::*operation)()) {
  if (ScreensLink* screens = engine.screens) (screens->*operation)();
}

}  // namespace

EFI_STATUS RunControlCallback(Engine& engine, const ControlRecord& control, CallbackKind kind) {
  return ControlCallback(engine, control, kind).Run();
}

void SavePreviousValue(Engine& engine, const ControlRecord* control) {
  std::optional<PreviousValue>& previous = engine.callbacks().previous_value;
  if (previous) Wipe(previous->bytes);
  previous.reset();
  if (control == nullptr || !control->interactive()) return;
  Bytes bytes(GetControlStorageWidth(*control));
  if (bytes.empty()) return;
  engine.values().cache.GetVariableValue(control->variable_index, control->var_offset, bytes);
  previous = PreviousValue{control->variable_index, control->var_offset, std::move(bytes)};
}

void SavePreviousString(Engine& engine, const ControlRecord* control, StringView text) {
  std::optional<String>& previous = engine.callbacks().previous_string;
  if (previous) Wipe(MutableElementBytes(*previous));
  previous.reset();
  if (control == nullptr || !control->interactive()) return;
  previous.emplace(text.substr(0, std::min(text.find(u'\0'), GetIfrMaximum(control->question))));
}

void SendFormCallbacks(Engine& engine, CallbackKind kind) {
  const ScopedValue active(engine.callbacks().form_callback_active, true);
  for (const PageRef& page : engine.page_set().pages) {
    if (page->hii_handle == nullptr) continue;
    for (const ControlRef& control : page->controls) {
      if (!control->interactive()) continue;
      SavePreviousValue(engine, nullptr);
      SavePreviousString(engine, nullptr, {});
      ControlCallback(engine, *control, kind).Run();
    }
  }
}

EFI_STATUS NotifyQuestionChanged(Engine& engine, EFI_HII_HANDLE handle, uint16_t question_id,
                                 uint64_t value) {
  const auto* owner = TRY(GetFormOwner(handle));
  CallbackValue typed(EFI_IFR_TYPE_NUM_SIZE_64, BytesOf(value));
  CallOwner(engine.callbacks(), *owner, EFI_BROWSER_ACTION_CHANGED, question_id, typed);
  ResetRemovedPages(engine);
  return EFI_SUCCESS;
}

EFI_STATUS SendActionCallback(Engine& engine, const ControlRecord& control) {
  const auto prompt = control.question.Operand<StringId>();
  return ControlCallback(engine, control, CallbackKind::Change)
      .SendOnly({EFI_IFR_TYPE_OTHER, BytesOf(prompt)});
}

bool IsPasswordVariableControl(const ControlRecord& control) {
  return control.variable_index == kVarIndexEngineSetup ||
         control.variable_index == kVarIndexHddSecurity;
}

void HandleBrowserActionRequest(Engine& engine, EFI_BROWSER_ACTION_REQUEST request) {
  const PageNumber page = engine.current_page_number;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      return CallScreens(engine, &ScreensLink::ConfirmResetWithoutSaving);
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      return CallScreens(engine, &ScreensLink::ConfirmSaveAndExit);
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      return CallScreens(engine, &ScreensLink::ConfirmExitWithoutSaving);
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      // After a failure the form stays open, with its edits.
      if (GetPageRecord(engine.page_set(), page) && Failed(SubmitPageTree(engine, page))) {
        return CallScreens(engine, &ScreensLink::ReportSaveFailure);
      }
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      engine.callbacks().discard_requested = true;
      DiscardPageTree(engine, page);
      break;
    default: return;
  }
  const bool leaves = request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT ||
                      request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
  if (leaves) CallScreens(engine, &ScreensLink::LeaveCurrentForm);
}

}  // namespace vorq::engine
