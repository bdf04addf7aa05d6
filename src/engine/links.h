// What the engine needs of the layers above it.
#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "base/text.h"
#include "engine/forms/records.h"

namespace vorq::engine {

// Supplied by the POST code for the driver's lifetime.
class PostLink {
 public:
  virtual ~PostLink() = default;

  // Whether the user password, not the administrator's, was entered.
  virtual bool HasUserAccessOnly() const = 0;
  // The stored form of a password, in `width` bytes.
  virtual Bytes EncodePasswordCopy(StringView text, size_t width) = 0;
};

// Supplied by the setup screens while a session runs.
class ScreensLink {
 public:
  virtual ~ScreensLink() = default;

  // These open a confirmation and return; the dialog acts on the answer.
  virtual void ConfirmResetWithoutSaving() = 0;
  virtual void ConfirmSaveAndExit() = 0;
  virtual void ConfirmExitWithoutSaving() = 0;
  virtual void LeaveCurrentForm() = 0;

  // The page is about to lose its package; what was built for it must not be shown again.
  virtual void OnFormPageRemoved(const PageRecord& page) = 0;
  // The page is new, or its package came back.
  virtual void BuildFormPage(PageNumber page) = 0;
  virtual void ShowFormPage(PageNumber page) = 0;
};

}  // namespace vorq::engine
