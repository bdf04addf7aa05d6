#include "screens/dialogs/saving.h"
#include "screens/front/front_page.h"

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/languages.h"
#include "engine/save.h"
#include "engine/values.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/kiv/kiv_page.h"
#include "screens/pinny/pinny_list.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"
#include "strings/dialogs.h"
#include "uefi/firmware.h"

namespace vorq::screens {

bool SaveSettings(Session& session) {
  StoreKivEdits(session);
  const EFI_STATUS status = engine::SaveChangesNoPrompt();
  if (status == engine::kSaveRefused) return false;
  SaveFrontPageLayout(session);

  // Even after a failure the other values have been stored.
  session.screens().saved_language_code = session.engine().hii().languages.CurrentLanguageCode();
  const PinnyList* favourites = session.parts().Find<PinnyList>();
  const bool favourites_stored = favourites == nullptr || favourites->Store() == EFI_SUCCESS;
  if (status == EFI_SUCCESS && favourites_stored) return true;
  session.engine().values().NoteSaved(true);
  ReportSaveFailure();
  return false;
}

void ReportSaveFailure() { ShowMessageBoxIds(strings::kErrorTitle, strings::kSaveFailed); }

void EndSessionWithReset() {
  engine::Values::Get().RequestReset();
  EndSession();
}

void ResetSystemNow() {
  uefi::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace vorq::screens
