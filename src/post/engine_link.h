// What the boot manager supplies to the engine below it.
#pragma once

#include "engine/boot_options_source.h"
#include "engine/links.h"

namespace vorq::post {

class Post;
class OptionList;

class EngineLink final : public engine::PostLink, private engine::BootOptionsSource {
 public:
  explicit EngineLink(Post& post) : post_(post) {}

  bool HasUserAccessOnly() const override;
  Bytes EncodePasswordCopy(StringView text, size_t width) override;
  engine::BootOptionsSource& boot_options() override { return *this; }
  bool GraphicalSessionActive() const override;
  void EnsurePostScreen() override;
  EFI_STATUS RunNestedSetup() override;

 private:
  std::vector<engine::OptionState> Options(engine::OptionList list) const override;
  uint16_t PlaceholderNumber(engine::OptionList list) const override;
  void SetAttributes(engine::OptionList list, const engine::OptionState& option) override;
  EFI_STATUS DeleteRemovedOptions() override;
  void RestoreRemovedOptions() override;
  std::optional<engine::LegacyOptionState> FindLegacyOption(uint16_t number) const override;
  std::optional<engine::LegacyOptionState> CurrentBbsBootOption() const override;
  void SetGroupOffset(uint16_t number, size_t offset) override;
  Bytes GetBbsDevicePath(uint16_t bbs_index) const override;
  Bytes ConvertDefaultLegacyDevOrder(ByteView default_order) override;
  Bytes SyncLegacyDevOrderToBootOrder(ByteView source) override;

  OptionList& ListOf(engine::OptionList list) const;

  Post& post_;
};

}  // namespace vorq::post
