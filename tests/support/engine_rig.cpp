/*
 * Runs the setup engine on fake firmware and records what it asks of screens and message boxes.
 * The constructor offers the strings and locates the HII protocols, Start makes the engine and
 * loads the cache, and EnterSetup builds the pages and defaults on top. The lookups walk the live
 * pages, so they need the engine, and Value and Edit reach the cache through the control they
 * find.
 */
#include "support/engine_rig.h"

#include "base/format.h"
#include "engine/defaults.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/options.h"
#include "engine/forms/page_set.h"
#include "engine/ifr/readers.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/handles.h"
#include "support/files.h"

namespace vorq::test {

void RecordingScreens::Note(const std::string& what, engine::PageNumber page) {
  requests.push_back(what + " " + std::to_string(page));
}

RecordingBoxes::RecordingBoxes() {
  protocol_.ShowPostMessageBox = [](const char16_t* title, const char16_t* message, PostBoxType,
                                    uint8_t* pressed) {
    // The protocol holds plain function pointers, which cannot capture `this`, so the lambdas find
    // the recorder through Get().
    Get().shown.push_back(Format(u"%s: %s", title, message));
    if (pressed != nullptr) *pressed = Get().button;
    return EFI_SUCCESS;
  };
  protocol_.ShowPostInfoBox = [](const char16_t* title, const char16_t* message, uint64_t,
                                 EFI_EVENT*) {
    // Information boxes are recorded in the same form as message boxes. The null pointer means
    // that no answer is written, and the timeout and event are ignored.
    return Get().protocol_.ShowPostMessageBox(title, message, PostBoxType::NoButtons, nullptr);
  };
  fake::Firmware::Get().handles().Install(protocol_);
}

EngineRig::EngineRig() : own_strings_(ReadBuildFile("generated/strings/packages.bin")) {
  firmware.handles().Install(EFI_HII_PACKAGE_LIST_HEADER::kGuid, own_strings_.data(),
                             firmware.image_handle());
  // Made here rather than as a plain member, so that the strings are installed first.
  hii_.emplace();
  hii_->LocateProtocols();
}

void EngineRig::Start(engine::SetupDatabase database, engine::PostLink* other_post) {
  engine_.emplace(std::move(database), other_post != nullptr ? *other_post : post, *hii_);
  engine_->screens = &screens;
  engine::Values::Get().cache.Load();
}

void EngineRig::EnterSetup() {
  if (!engine_) Start();
  Require(engine::BuildDynamicPages(*engine_) == EFI_SUCCESS, "the pages were not built");
  engine::BuildDefaultsSets(*engine_);
  // Start loaded the cache before the defaults sets existed. This second load comes after they are
  // built, so it can fall back on the standard defaults.
  engine::Values::Get().cache.Load(engine::CacheFallback::StdDefaults);
  engine::ApplyHiddenForms();
}

engine::PageRecord& EngineRig::Page(uint16_t form_id) {
  for (const engine::PageRef& page : engine::FormPages(engine::Engine::Get())) {
    // Pages without a HII handle are passed over, even if their form id matches.
    if (page->hii_handle != nullptr && page->form_id == form_id) return *page;
  }
  Fatal("no page has this form");
}

engine::ControlRecord& EngineRig::Control(uint16_t question_id) {
  for (const engine::PageRef& page : engine::FormPages(engine::Engine::Get())) {
    if (page->hii_handle == nullptr) continue;
    for (const engine::ControlRef& control : page->controls) {
      // The id alone is not enough: the control must also be a question. The first match is
      // returned.
      if (engine::IsQuestion(control->question) && control->question_id == question_id)
        return *control;
    }
  }
  Fatal("no page has this question");
}

uint64_t EngineRig::Value(uint16_t question_id) {
  const engine::ControlRecord& control = Control(question_id);
  return *engine::Values::Get().cache.GetVariableNumber(control.variable_index, control.var_offset,
                                                        engine::GetControlStorageWidth(control));
}

EFI_STATUS EngineRig::Edit(uint16_t question_id, uint64_t value) {
  const engine::ControlRecord& control = Control(question_id);
  // Must precede the write, which replaces the value being saved.
  engine::SavePreviousValue(engine::Engine::Get(), &control);
  TRY(engine::Values::Get().cache.SetVariableNumber(
      control.variable_index, control.var_offset, engine::GetControlStorageWidth(control), value));
  // The callback runs after the write, so it sees the new value in the cache.
  return control.interactive() ? engine::RunControlCallback(engine::Engine::Get(), control,
                                                            engine::CallbackKind::Change)
                               : EFI_SUCCESS;
}

}  // namespace vorq::test
