#include "fake/firmware.h"

#include <list>

#include "fake/console.h"
#include "fake/device_path.h"
#include "fake/disk.h"
#include "fake/display.h"
#include "fake/events.h"
#include "fake/faults.h"
#include "fake/handles.h"
#include "fake/hardware.h"
#include "fake/hii.h"
#include "fake/images.h"
#include "fake/keyboard.h"
#include "fake/pointer.h"
#include "fake/pool.h"
#include "fake/runner.h"
#include "fake/tables.h"
#include "fake/variables.h"
#include "fake/volume.h"
#include "uefi/firmware.h"

namespace vorq::fake {
namespace {

constexpr uint8_t kGraphicsDevice = 2;

}  // namespace

struct Firmware::Lasting {
  Clock clock;
  Faults faults;
  Runner runner;
  Variables variables;
  Hardware hardware;
  std::list<Volume> volumes;
  std::list<Disk> disks;
};

struct Firmware::Core {
  Tables tables;
  Pool pool;
  Events events;
  Handles handles;
  Images images;
  Log log;
  EFI_HANDLE image_handle = nullptr;
};

// These use the core while they are constructed.
struct Firmware::Devices {
  Hii hii;
  Display display;
  TextScreen text_screen;
  ConsoleControl console_control;
  Keyboard keyboard;
  Pointer pointer;
};

Firmware::Firmware(FirmwareOptions options)
    : options_(options), lasting_(std::make_unique<Lasting>()) {
  lasting_->volumes.emplace_back(0);
  SwitchOn();
}

Firmware::~Firmware() { SwitchOff(); }

EFI_SYSTEM_TABLE* Firmware::system_table() { return &tables().system; }
EFI_BOOT_SERVICES& Firmware::boot_services() { return tables().boot; }
EFI_RUNTIME_SERVICES& Firmware::runtime_services() { return tables().runtime; }
EFI_HANDLE Firmware::image_handle() { return core_->image_handle; }
Tables& Firmware::tables() { return core_->tables; }
Pool& Firmware::pool() { return core_->pool; }
Events& Firmware::events() { return core_->events; }
Handles& Firmware::handles() { return core_->handles; }
Images& Firmware::images() { return core_->images; }
Log& Firmware::log() { return core_->log; }
Hii& Firmware::hii() { return devices_->hii; }
Display& Firmware::display() { return devices_->display; }
TextScreen& Firmware::text_screen() { return devices_->text_screen; }
ConsoleControl& Firmware::console_control() { return devices_->console_control; }
Keyboard& Firmware::keyboard() { return devices_->keyboard; }
Pointer& Firmware::pointer() { return devices_->pointer; }
Clock& Firmware::clock() { return lasting_->clock; }
Faults& Firmware::faults() { return lasting_->faults; }
Runner& Firmware::runner() { return lasting_->runner; }
Variables& Firmware::variables() { return lasting_->variables; }
Hardware& Firmware::hardware() { return lasting_->hardware; }
Volume& Firmware::volume() { return lasting_->volumes.front(); }

Volume& Firmware::AddVolume() {
  Volume& added = lasting_->volumes.emplace_back(lasting_->volumes.size());
  added.Install();
  return added;
}

Disk& Firmware::AddDisk(Bus bus) {
  Disk& added = lasting_->disks.emplace_back(bus, lasting_->disks.size());
  added.Plug();
  return added;
}

void Firmware::ConnectConsoles() {
  EFI_SYSTEM_TABLE& system = tables().system;
  const EFI_TPL tpl = events().RaiseTPL(TPL_NOTIFY);
  system.ConOut = system.StdErr = &text_screen().protocol();
  system.ConsoleOutHandle = system.StandardErrorHandle = handles().Install(*system.ConOut);
  handles().Install(display().protocol(), system.ConsoleOutHandle);
  handles().InstallPath(PciNodes(kGraphicsDevice), system.ConsoleOutHandle);
  handles().Install(console_control().protocol());
  system.ConIn = &keyboard().input();
  system.ConsoleInHandle = handles().Install(*system.ConIn);
  handles().Install(keyboard().input_ex(), system.ConsoleInHandle);
  handles().Install(keyboard().key_code_input(), system.ConsoleInHandle);
  handles().Install(pointer().protocol());
  tables().UpdateCrcs();
  events().RestoreTPL(tpl);
}

EFI_STATUS Firmware::Load(EFI_STATUS (*entry)(EFI_HANDLE, EFI_SYSTEM_TABLE*)) {
  return entry(image_handle(), system_table());
}

void Firmware::Reboot() {
  SwitchOff();
  variables().PowerCycle();
  SwitchOn();
}

void Firmware::SwitchOn() {
  core_ = std::make_unique<Core>();
  devices_ = std::make_unique<Devices>();
  handles().Install(tables().status_code);
  handles().Install(tables().collation);
  for (Volume& each : lasting_->volumes) each.Install();
  for (Disk& disk : lasting_->disks) {
    if (disk.plugged()) disk.Plug();
  }
  core_->image_handle = images().Add(
      volume().handle(), PathNode(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(kImageFile)));
  uefi::Bind(image_handle(), system_table());
  if (options_.consoles) ConnectConsoles();
}

void Firmware::SwitchOff() {
  runner().Stop();
  faults().Clear();
  images().UnloadAll();
  for (Disk& disk : lasting_->disks) disk.PowerOff();
  devices_.reset();
  core_.reset();
}

}  // namespace vorq::fake
