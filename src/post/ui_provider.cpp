#include "post/ui_provider.h"

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "post/boot/boot_options.h"
#include "post/post.h"
#include "post/screen/bgrt.h"
#include "post/screen/post_display.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

void RefreshSharedLanguages(engine::Languages& languages, SharedLanguages& shared) {
  shared.table.clear();
  for (const engine::LanguageEntry& language : languages.LanguageList()) {
    UiLanguage row = {.code = {}, .name_id = language.name_id};
    language.code.copy(row.code, sizeof(row.code) - 1);
    shared.table.push_back(row);
  }
  shared.count = shared.table.size();
}

}  // namespace

Result<UiProviderProtocol*> ShareEngineStateWithUiProvider(Post& post) {
  if (post.ui_provider == nullptr)
    post.ui_provider = TRY(uefi::LocateProtocol<UiProviderProtocol>());
  const auto share = [&post](UiSharedData id, void* first, void* second) {
    return post.ui_provider->ShareData(id, true, first, second);
  };
  SharedLanguages& languages = post.shared_languages();
  RefreshSharedLanguages(post.engine().hii().languages, languages);
  PostDisplay& display = post.display();
  BootOptions& options = post.boot_options();
  PublishedBgrt& bgrt = post.bgrt();

  share(UiSharedData::StringPackage, post.engine().hii().own_handle, nullptr);
  share(UiSharedData::Languages, languages.table.data(), &languages.count);
  share(UiSharedData::GraphicsOutput, display.graphics, nullptr);
  share(UiSharedData::Status, nullptr, &post.status);
  share(UiSharedData::LogoShown, nullptr, &post.quiet_boot_logo_shown);
  share(UiSharedData::PostStateBytes, nullptr, &display.state_bytes);
  share(UiSharedData::BootOptionPlaceholder, nullptr, &options.boot.placeholder);
  share(UiSharedData::DriverOptionPlaceholder, nullptr, &options.drivers.placeholder);
  share(UiSharedData::BgrtTable, nullptr, static_cast<void*>(&bgrt.table));
  const EFI_STATUS status = share(UiSharedData::BgrtTableKey, nullptr, &bgrt.key);
  post.ui_provider->Attach(uefi::ImageHandle(), &uefi::SystemTable());
  TRY(status);
  return post.ui_provider;
}

}  // namespace vorq::post
