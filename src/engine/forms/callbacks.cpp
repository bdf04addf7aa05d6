#include "engine/forms/callbacks.h"

#include "base/scope.h"
#include "engine/engine.h"
#include "engine/forms/callback_state.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/options.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/page_set.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "engine/links.h"
#include "engine/save.h"
#include "engine/variable_cache.h"

namespace vorq::engine {
namespace {

CallbackState& State() { return Engine::Get().callbacks(); }

// The engine's own package has no owner to call.
bool IsEngineHandle(EFI_HII_HANDLE handle) {
  return handle == kOwnPackage || handle == EngineHiiHandle();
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

Answer CallOwner(const EFI_HII_CONFIG_ACCESS_PROTOCOL& owner, EFI_BROWSER_ACTION action,
                 uint16_t question_id, CallbackValue& value) {
  const ScopedValue busy(State().config_access_busy, true);
  Answer answer;
  answer.status =
      owner.Callback(&owner, action, question_id, value.type,
                     reinterpret_cast<EFI_IFR_TYPE_VALUE*>(value.bytes.data()), &answer.request);
  return answer;
}

// One exchange with the owner of a control.
class ControlCallback : Pinned {
 public:
  ControlCallback(ControlRecord control, CallbackKind kind)
      : control_(std::move(control)),
        kind_(kind),
        previous_value_(std::exchange(State().previous_value, std::nullopt)),
        typed_text_(std::exchange(State().previous_string, std::nullopt)) {}

  ~ControlCallback() {
    Wipe(value_);
    if (previous_value_) Wipe(previous_value_->bytes);
    if (typed_text_) Wipe(MutableElementBytes(*typed_text_));
  }

  EFI_STATUS Run() {
    if (IsEngineHandle(control_.hii_handle) || !IsQuestion(control_.question)) return EFI_SUCCESS;
    owner_ = TRY(FindOwner());
    if (kind_ == CallbackKind::FormOpen) return Send({EFI_IFR_TYPE_UNDEFINED, {}});
    if (control_.question.op() == EFI_IFR_REF_OP) return Send({EFI_IFR_TYPE_REF, {}});
    if (control_.question.op() == EFI_IFR_ACTION_OP) {
      const StringId config = control_.question.As<EFI_IFR_ACTION>().QuestionConfig;
      CallbackValue value(EFI_IFR_TYPE_OTHER, BytesOf(config));
      return Confirm(InvokeConfigAccessCallback(ToBrowserAction(kind_), value), value);
    }
    value_.resize(GetControlStorageWidth(control_));
    TRY(GetVariableValue(control_.variable_index, control_.var_offset, value_));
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
    return SetVariableValue(control_.variable_index, control_.var_offset, bytes);
  }

  EFI_STATUS Send(CallbackValue value) {
    return InvokeConfigAccessCallback(ToBrowserAction(kind_), value);
  }

  EFI_STATUS InvokeConfigAccessCallback(EFI_BROWSER_ACTION action, CallbackValue& value) {
    CallbackState& state = State();
    const ScopedValue context(state.context, {control_.hii_handle, control_.variable_index});
    const ScopedValue discard(state.discard_requested, false);
    Answer answer;
    {
      const ScopedValue active(state.form_callback_active, true);
      answer = CallOwner(*owner_, action, control_.question_id, value);
    }
    if (Succeeded(answer.status)) {
      ResetRemovedPages();
      HandleBrowserActionRequest(answer.request);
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
    const StringId id = NewStringAllLanguages(control_.hii_handle, sent);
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

    if (is_password && id != kNoString) SetStringAllLanguages(control_.hii_handle, id, u"");
    Wipe(MutableElementBytes(sent));
    if (answered) Wipe(MutableElementBytes(*answered));
    return status;
  }

  void StoreText(StringView text) const {
    const bool encoded = control_.type == ControlType::Password &&
                         IsPasswordVariableControl(control_) && !text.empty();
    Bytes stored(value_.size());
    if (encoded) {
      CopyBytes(stored, Engine::Get().post().EncodePasswordCopy(text, stored.size()));
    } else {
      CopyBytes(stored, ElementBytes(text));
    }
    Store(stored);
    Wipe(stored);
  }

  // A copy, since what the owner asks for can make the screens drop their control.
  const ControlRecord control_;
  const CallbackKind kind_;
  std::optional<PreviousValue> previous_value_;
  std::optional<String> typed_text_;
  const EFI_HII_CONFIG_ACCESS_PROTOCOL* owner_ = nullptr;
  Bytes value_;  // The cached value before the previous one was put back.
  bool accepted_ = false;
};

void OpenConfirmation(void (ScreensLink::*open)()) {
  if (ScreensLink* screens = Engine::Get().screens) (screens->*open)();
}

}  // namespace

EFI_STATUS RunControlCallback(const ControlRecord& control, CallbackKind kind) {
  return ControlCallback(control, kind).Run();
}

void SavePreviousValue(const ControlRecord* control) {
  std::optional<PreviousValue>& previous = State().previous_value;
  if (previous) Wipe(previous->bytes);
  previous.reset();
  if (control == nullptr || !control->interactive()) return;
  Bytes bytes(GetControlStorageWidth(*control));
  if (bytes.empty()) return;
  GetVariableValue(control->variable_index, control->var_offset, bytes);
  previous = PreviousValue{control->variable_index, control->var_offset, std::move(bytes)};
}

void SavePreviousString(const ControlRecord* control, StringView text) {
  std::optional<String>& previous = State().previous_string;
  if (previous) Wipe(MutableElementBytes(*previous));
  previous.reset();
  if (control == nullptr || !control->interactive()) return;
  previous.emplace(text.substr(0, std::min(text.find(u'\0'), GetIfrMaximum(control->question))));
}

void SendFormCallbacks(CallbackKind kind) {
  const ScopedValue active(State().form_callback_active, true);
  for (const PageRef& page : FormPages()) {
    if (page->hii_handle == nullptr) continue;
    for (const ControlRef& control : page->controls) {
      if (!control->interactive()) continue;
      SavePreviousValue(nullptr);
      SavePreviousString(nullptr, {});
      RunControlCallback(*control, kind);
    }
  }
}

EFI_STATUS NotifyQuestionChanged(EFI_HII_HANDLE handle, uint16_t question_id, uint64_t value) {
  const auto* owner = TRY(GetFormOwner(handle));
  CallbackValue typed(EFI_IFR_TYPE_NUM_SIZE_64, BytesOf(value));
  CallOwner(*owner, EFI_BROWSER_ACTION_CHANGED, question_id, typed);
  ResetRemovedPages();
  return EFI_SUCCESS;
}

EFI_STATUS SendActionCallback(const ControlRecord& control) {
  const auto prompt = control.question.Operand<StringId>();
  return ControlCallback(control, CallbackKind::Change)
      .SendOnly({EFI_IFR_TYPE_OTHER, BytesOf(prompt)});
}

bool IsPasswordVariableControl(const ControlRecord& control) {
  return control.variable_index == kVarIndexEngineSetup ||
         control.variable_index == kVarIndexHddSecurity;
}

void HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  const PageNumber page = Engine::Get().current_page_number;
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      return OpenConfirmation(&ScreensLink::ConfirmResetWithoutSaving);
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      return OpenConfirmation(&ScreensLink::ConfirmSaveAndExit);
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      return OpenConfirmation(&ScreensLink::ConfirmExitWithoutSaving);
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY: SubmitPageTree(page); break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      State().discard_requested = true;
      DiscardPageTree(page);
      break;
    default: return;
  }
  const bool leaves = request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT ||
                      request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
  if (leaves && Engine::Get().screens != nullptr) Engine::Get().screens->LeaveCurrentForm();
}

}  // namespace vorq::engine
