// The boot manager and the engine on the fake firmware, with a scripted setup in place of the
// graphical one.
#pragma once

#include <gmock/gmock.h>

#include "contracts/load_option.h"
#include "driver/hook_table.h"
#include "engine/engine.h"
#include "engine/forms/setup_database.h"
#include "engine/hii_context.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/clock.h"
#include "fake/device_path.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/hardware.h"
#include "fake/images.h"
#include "fake/keyboard.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "post/boot/boot_options.h"
#include "post/boot/main_flow.h"
#include "post/engine_link.h"
#include "post/post.h"
#include "post/setup_host.h"
#include "support/driver_file.h"
#include "uefi/firmware.h"

namespace vorq::post {

using testing::ElementsAre;
using testing::IsEmpty;

class BootTest : public testing::Test, public SetupHost {
 protected:
  // Ends PostBootMain, which would otherwise go round for ever.
  struct PowerOff {};

  BootTest() {
    SetRecord({});
    Put({u"Timeout"}, uint16_t{0});
  }
  ~BootTest() override { firmware_.runner().Stop(); }

  engine::VariableCache& Cache() { return engine_->values().cache; }

  // Called once the variables are in place; the helpers below do so when the test has not.
  void Start() {
    if (engine_) return;
    ASSERT_EQ(hii_.LocateProtocols(), EFI_SUCCESS);
    engine_.emplace(*engine::IndexSetupDataBlob(*engine::FindSetupDataBlob(uefi::ImageHandle())),
                    link_, hii_);
    post_.AttachEngine(*engine_);
    ASSERT_EQ(Cache().Load(), EFI_SUCCESS);
    engine::CallHook(engine::HookId::HookEngineStart);
    firmware_.handles().Install(post_.manager);
  }
  void Load() {
    Start();
    ASSERT_EQ(LoadBootOptions(post_), EFI_SUCCESS);
    ASSERT_EQ(Cache().Load(), EFI_SUCCESS);
  }
  // Nothing when the flow ended in setup.
  std::optional<EFI_STATUS> RunMain() {
    Start();
    try {
      return PostBootMain(post_);
    } catch (const PowerOff&) {
      return std::nullopt;
    }
  }

  EFI_STATUS EnterGraphicalSetup(Post& post) override {
    post.enter_setup_requested = false;
    RunSetupEntryHooks(post);
    if (sessions_++ >= sessions_before_power_off_) throw PowerOff();
    if (in_setup_) in_setup_();
    return EFI_SUCCESS;
  }
  // A flow that asks again and again without reading a key is ended.
  bool CanShowGraphicalSetup() override {
    if (!can_show_setup_ && ++refused_sessions_ > kMostRefusedSessions) throw PowerOff();
    return can_show_setup_;
  }
  void SetGopMode1024() override {}

  void PutBytes(const uefi::VariableKey& key, ByteView value) {
    firmware_.variables().Put(key.name, key.vendor, ToVector(value));
  }
  void Put(const uefi::VariableKey& key, const PlainValue auto& value) {
    PutBytes(key, BytesOf(value));
  }
  void PutWords(const uefi::VariableKey& key, const std::vector<uint16_t>& words) {
    PutBytes(key, ElementBytes(words));
  }
  void SetFlow(BootFlow flow) {
    firmware_.variables().Put(u"BootFlow", kBootFlowGuid, ToVector(BytesOf(flow)), uefi::kVolatile);
  }
  void SetRecord(const EngineSetupRecord& record) {
    Put({EngineSetupRecord::kName, EngineSetupRecord::kGuid}, record);
  }
  static bool Exists(const uefi::VariableKey& key) { return bool(uefi::GetVariableCopy(key)); }
  static std::vector<uint16_t> Words(const uefi::VariableKey& key) { return ReadStoredOrder(key); }
  static uefi::DevicePath Path(ByteView nodes) {
    return *uefi::DevicePath::Parse(fake::Ended(nodes));
  }

  void PutOption(uint16_t number, const LoadOption& option) {
    PutBytes({BootOptionName(number)}, SerializeLoadOption(option));
  }
  // An option whose image notes its number in `started_` and returns `result`.
  LoadOption AddOption(uint16_t number, uint32_t attributes = kLoadOptionActive,
                       EFI_STATUS result = EFI_SUCCESS) {
    const Bytes nodes = fake::FileNode(BootOptionName(number));
    firmware_.images().DefineAt(nodes, [this, number, result](EFI_HANDLE) {
      EXPECT_THAT(Words(kBootCurrent), ElementsAre(number));
      started_.push_back(number);
      if (in_image_) in_image_();
      return result;
    });
    const LoadOption option = {attributes, BootOptionName(number), Path(nodes)};
    PutOption(number, option);
    return option;
  }

  fake::Firmware firmware_;
  test::DriverFile driver_file_{firmware_};
  engine::Hooks hooks_{kHookTable};
  engine::HiiContext hii_;
  Post post_{*this, firmware_.hardware()};
  EngineLink link_{post_};
  std::optional<engine::Engine> engine_;

  std::vector<uint16_t> started_;
  int sessions_ = 0;
  int sessions_before_power_off_ = 0;
  // False for a board without the pointer interface.
  bool can_show_setup_ = true;
  static constexpr int kMostRefusedSessions = 20;
  int refused_sessions_ = 0;
  std::function<void()> in_setup_;
  std::function<void()> in_image_;
};

}  // namespace vorq::post
