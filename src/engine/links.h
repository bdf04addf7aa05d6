// What the engine needs of the layers above it.
#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "base/text.h"
#include "contracts/setup_services.h"
#include "engine/forms/records.h"

namespace vorq::engine {

class BootOptionsSource;

// Supplied by the POST code for the driver's lifetime.
class PostLink {
 public:
  virtual ~PostLink() = default;

  // Whether the user password, not the administrator's, was entered.
  virtual bool HasUserAccessOnly() const = 0;
  // The stored form of a password, in `width` bytes.
  virtual Bytes EncodePasswordCopy(StringView text, size_t width) = 0;

  virtual BootOptionsSource& boot_options() = 0;

  virtual bool GraphicalSessionActive() const = 0;
  // Starts the POST screen unless it has been started.
  virtual void EnsurePostScreen() = 0;
  // For SendForm: stops the POST timer, runs a session, and leaves the setup request as it was.
  virtual EFI_STATUS RunNestedSetup() = 0;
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
  // Tells the user that not all values could be stored.
  virtual void ReportSaveFailure() = 0;

  // The page is about to lose its package; what was built for it must not be shown again.
  virtual void OnFormPageRemoved(const PageRecord& page) = 0;
  // The page is new, or its package came back.
  virtual void BuildFormPage(PageNumber page) = 0;
  virtual void ShowFormPage(PageNumber page) = 0;

  // For other drivers, through the SetupServicesProtocol.
  virtual uint64_t GetInputForwardState() const = 0;
  // `text` has room for `max_length` characters and a NUL. Null `strings`: the standard texts.
  virtual void RunTextEntryDialog(EFI_HII_HANDLE strings, StringId title, StringId prompt,
                                  char16_t* text, size_t max_length) = 0;
  // EFI_LOAD_ERROR, after a message, when there is no USB volume.
  virtual EFI_STATUS LaunchKestoProfile(KestoProfileCallback callback) = 0;
};

}  // namespace vorq::engine
