// The UEFI services in one Linux process. Constructing a Firmware switches the machine on and
// points the uefi/ wrappers at it; declare it before anything that uses them.
//
// Whatever would corrupt or hang real firmware (a call at too high a priority, freeing what the
// pool does not own, a leak) fails the running test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/instance.h"
#include "uefi/abi/system_table.h"

namespace vorq::fake {

class Clock;           // fake/clock.h
class ConsoleControl;  // fake/console.h
class Disk;            // fake/disk.h
class Display;         // fake/display.h
class Events;          // fake/events.h
class Faults;          // fake/faults.h
class Handles;         // fake/handles.h
class Hii;             // fake/hii.h
class Images;          // fake/images.h
class Keyboard;        // fake/keyboard.h
class Hardware;        // fake/hardware.h
class Pointer;         // fake/pointer.h
class Pool;            // fake/pool.h
class Runner;          // fake/runner.h
struct Tables;         // fake/tables.h
class TextScreen;      // fake/console.h
class Variables;       // fake/variables.h
class Volume;          // fake/volume.h

// Thrown through the firmware code by ResetSystem. A power cut is a reset of type shutdown.
struct Reset {
  EFI_RESET_TYPE type;
};

// Thrown by Fatal.
struct FatalError {
  const char* reason;
};

enum class Bus { Usb, Sata };

struct FirmwareOptions {
  // When false, the display and the consoles appear only at ConnectConsoles.
  bool consoles = true;
};

// What the firmware has been told since its start.
struct Log {
  std::vector<uint32_t> status_codes;  // Their values, in order.
  std::vector<uint32_t> error_codes;   // Those of them that were reported as errors.
  std::string trace;                   // The lines that were reported as text.
  size_t watchdog_seconds = 0;
};

class Firmware : public Instance<Firmware> {
 public:
  explicit Firmware(FirmwareOptions options = {});
  ~Firmware();

  EFI_SYSTEM_TABLE* system_table();
  EFI_BOOT_SERVICES& boot_services();
  EFI_RUNTIME_SERVICES& runtime_services();
  // The image under test. It has a Loaded Image protocol and lies in volume().
  EFI_HANDLE image_handle();

  // These are built anew at each start.
  Tables& tables();
  Pool& pool();
  Events& events();
  Handles& handles();
  Images& images();
  Hii& hii();
  Display& display();
  TextScreen& text_screen();
  ConsoleControl& console_control();
  Keyboard& keyboard();
  Pointer& pointer();

  // These last as long as the Firmware.
  Clock& clock();
  Faults& faults();
  Runner& runner();
  Variables& variables();
  Hardware& hardware();
  Volume& volume();
  Volume& AddVolume();
  Disk& AddDisk(Bus bus);

  // Installs graphics output, console control, the keyboard, text output and the pointer.
  void ConnectConsoles();

  // Calls a driver's entry point as image_handle(). If it sets Unload, that runs at switch-off.
  EFI_STATUS Load(EFI_STATUS (*entry)(EFI_HANDLE, EFI_SYSTEM_TABLE*));

  // Switches off and on. Non-volatile variables, volumes and disks stay; destroy everything else
  // that holds firmware resources first.
  void Reboot();

  Log& log();

 private:
  struct Lasting;
  struct Core;
  struct Devices;

  void SwitchOn();
  void SwitchOff();

  FirmwareOptions options_;
  std::unique_ptr<Lasting> lasting_;
  std::unique_ptr<Core> core_;
  std::unique_ptr<Devices> devices_;
};

}  // namespace vorq::fake
