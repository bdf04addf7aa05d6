#include "post/boot/launch.h"
#include "uefi/pool.h"

#include "base/byte_writer.h"
#include "fake/console.h"
#include "fake/disk.h"
#include "fake/display.h"
#include "fake/faults.h"
#include "fake/volume.h"
#include "post/boot/drive_names.h"
#include "post/boot/sata_port.h"
#include "post/boot/status_codes.h"
#include "post/platform/hook_members.h"
#include "post/screen/post_display.h"
#include "support/boot_fixture.h"
#include "uefi/abi/disk_info.h"
#include "uefi/abi/pci.h"
#include "uefi/abi/usb_io.h"
#include "uefi/event.h"

namespace vorq::post {
namespace {

const Bytes kLoader = {'l', 'o', 'a', 'd'};

class LaunchTest : public BootTest {
 protected:
  LaunchTest() {
    firmware_.images().Define(kLoader, [this](EFI_HANDLE) {
      EXPECT_EQ(uefi::CurrentTpl(), TPL_APPLICATION);
      EXPECT_EQ(post_.status, PostStatus::Booting);
      return EFI_SUCCESS;
    });
    Start();
  }

  fake::Disk& AddDisk(fake::Bus bus, StringView loader_file) {
    fake::Disk& disk = firmware_.AddDisk(bus);
    disk.Put(loader_file, kLoader);
    return disk;
  }
  static uefi::DevicePath ShortForm(const fake::Disk& disk, StringView file) {
    return uefi::DevicePath().Append(Path(disk.path()).Nodes().back()).AppendFile(file);
  }
  EFI_STATUS Launch(const uefi::DevicePath& path) {
    return LaunchBootImage(post_, path, {}, OnFailure::Report);
  }
  size_t LoadedImages() {
    return firmware_.handles().With(EFI_LOADED_IMAGE_PROTOCOL::kGuid).size();
  }
  const std::vector<fake::Images::Launch>& launches() { return firmware_.images().started; }
};

TEST_F(LaunchTest, AShortFormPathFindsItsPartitionAndTheCallersStateComesBack) {
  AddDisk(fake::Bus::Sata, u"\\os.efi");
  fake::Disk& disk = AddDisk(fake::Bus::Sata, u"\\os.efi");
  const uefi::DevicePath path = ShortForm(disk, u"\\os.efi");
  PostDisplay& display = post_.display();
  display.LocateGraphicsOutput();
  display.SetClosestGraphicsMode(
      {1024, 768});  // No logo was drawn, so the launch must leave it so.
  const auto resolution = display.GetGraphicsResolution();
  {
    const uefi::ScopedTpl notification(TPL_CALLBACK);
    EXPECT_EQ(LaunchBootImage(post_, path, Bytes{1, 2}, OnFailure::Report), EFI_SUCCESS);
    EXPECT_EQ(uefi::CurrentTpl(), TPL_CALLBACK);
  }
  ASSERT_EQ(launches().size(), 1);
  EXPECT_EQ(launches()[0].path, fake::Join({disk.path(), fake::FileNode(u"\\os.efi")}));
  EXPECT_THAT(launches()[0].options, ElementsAre(1, 2));
  EXPECT_EQ(post_.status, PostStatus::NotStarted);
  EXPECT_EQ(display.GetGraphicsResolution(), resolution);

  disk.Unplug();
  EXPECT_EQ(Launch(path), EFI_NOT_FOUND);
  EXPECT_THAT(firmware_.log().error_codes, ElementsAre(kCodeLoadFailed));
}

TEST_F(LaunchTest, TheFallbackFileServesOnlyAPathThatNamesNoFile) {
  const fake::Disk& disk = AddDisk(fake::Bus::Usb, kFallbackBootFile);
  EXPECT_EQ(Launch(Path(disk.path()).AppendFile(u"\\gone.efi")), EFI_NOT_FOUND);
  EXPECT_EQ(Launch(Path(disk.path())), EFI_SUCCESS);
}

TEST_F(LaunchTest, AUsbPathMatchesByClassOrSerialNumberAndLeavesNoProbeLoaded) {
  const fake::Disk& disk = AddDisk(fake::Bus::Usb, kFallbackBootFile);
  EFI_USB_IO_PROTOCOL usb = {};
  usb.UsbGetDeviceDescriptor = [](auto, EFI_USB_DEVICE_DESCRIPTOR* device) {
    *device = {.DeviceClass = 8, .IdVendor = 0x12, .IdProduct = 0x34, .StrSerialNumber = 3};
    return EFI_SUCCESS;
  };
  usb.UsbGetSupportedLanguages = [](auto, uint16_t** table, uint16_t* size) {
    static uint16_t english = 0x409;
    *table = &english;
    *size = sizeof(english);
    return EFI_SUCCESS;
  };
  usb.UsbGetStringDescriptor = [](auto, auto, auto, char16_t** text) {
    *text = (*uefi::CopyToPool(u"S1")).release();
    return EFI_SUCCESS;
  };
  EFI_HANDLE device = firmware_.handles().Install(usb);
  firmware_.handles().Install(EFI_DISK_IO_PROTOCOL_GUID, &usb, device);
  void* opened = nullptr;
  firmware_.handles().OpenProtocol(device, &EFI_DISK_IO_PROTOCOL_GUID, &opened, uefi::ImageHandle(),
                                   disk.handle(), EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
  const auto by_class = [this](uint8_t usb_class) {
    const Bytes body = {0xFF, 0xFF, 0x34, 0, usb_class, 0xFF, 0xFF};
    return Launch(Path(fake::PathNode(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP, body)));
  };
  const auto by_serial = [this](StringView serial) {
    const Bytes body = ByteWriter().U16(0).U16(0x12).U16(0x34).Append(ElementBytes(serial)).Take();
    return Launch(Path(fake::PathNode(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP, body)));
  };
  const size_t images = LoadedImages();
  EXPECT_EQ(by_class(8), EFI_SUCCESS);
  EXPECT_EQ(by_class(3), EFI_NOT_FOUND);
  EXPECT_EQ(by_serial(u"S1"), EFI_SUCCESS);
  EXPECT_EQ(by_serial(u"S2"), EFI_NOT_FOUND);
  EXPECT_EQ(LoadedImages(), images);
}

TEST_F(LaunchTest, AnImageThatSecureBootRefusesIsExplainedAndUnloaded) {
  const fake::Disk& disk = AddDisk(fake::Bus::Sata, u"\\os.efi");
  firmware_.boot_services().LoadImage = [](auto... arguments) {
    fake::Firmware::Get().images().LoadImage(arguments...);
    return EFI_SECURITY_VIOLATION;
  };
  const size_t images = LoadedImages();
  firmware_.runner().Start([&] { Launch(ShortForm(disk, u"\\os.efi")); });
  EXPECT_TRUE(firmware_.text_screen().Shows(u"Secure Boot Violation"));
  firmware_.keyboard().Type(u"\r");
  EXPECT_FALSE(firmware_.runner().running());
  EXPECT_THAT(launches(), IsEmpty());
  EXPECT_EQ(LoadedImages(), images);
}

TEST_F(LaunchTest, SearchesGoOnQuietlyUntilAnImageSucceeds) {
  firmware_.AddDisk(fake::Bus::Usb);
  AddDisk(fake::Bus::Usb, u"shell.efi");
  AddDisk(fake::Bus::Usb, u"shell.efi");
  EXPECT_EQ(BootFromRemovableMedia(post_, u"shell.efi"), EFI_SUCCESS);
  EXPECT_EQ(launches().size(), 1);

  EXPECT_TRUE(Failed(BootFromProtocolHandles(post_, kBuiltInShellFile)));
  firmware_.AddVolume().AddSection(kBuiltInShellFile, EFI_SECTION_PE32, kLoader);
  EXPECT_EQ(BootFromProtocolHandles(post_, kBuiltInShellFile), EFI_SUCCESS);
  EXPECT_THAT(firmware_.log().error_codes, IsEmpty());
}

TEST_F(LaunchTest, AShellThatAnImageStartsGetsACleanConsoleOnce) {
  static constexpr EFI_GUID kShellProtocol = "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid;
  static constexpr EFI_GUID kShellInterface = "47C7B223-C42A-11D2-8E57-00A0C969723B"_guid;
  fake::TextScreen& console = firmware_.text_screen();
  const auto start_shell = [&console](const EFI_GUID& shell) {
    console.EnableCursor(false);
    console.OutputString(u"loader");
    fake::Firmware::Get().handles().Install(shell, nullptr);
    return !console.Shows(u"loader") && console.mode().CursorVisible;
  };
  firmware_.images().Define(kLoader, [&](EFI_HANDLE) {
    EXPECT_TRUE(start_shell(kShellProtocol));
    EXPECT_FALSE(start_shell(kShellInterface));  // The watch ended with the first shell.
    return EFI_SUCCESS;
  });
  const fake::Disk& disk = AddDisk(fake::Bus::Sata, u"\\os.efi");
  EXPECT_EQ(Launch(ShortForm(disk, u"\\os.efi")), EFI_SUCCESS);
  ASSERT_EQ(launches().size(), 1);
  EXPECT_FALSE(start_shell(kShellProtocol));  // Nor is anything watched after the launch.
}

TEST_F(LaunchTest, TheRecoveryBootManagerStartsOnlyFromInternalDisksWhereItLoads) {
  constexpr StringView kFile = u"EFI\\Vendor\\Boot\\bootmgfw.efi";
  AddDisk(fake::Bus::Usb, kFile);
  firmware_.AddDisk(fake::Bus::Sata).Put(kFile, Bytes{'b', 'a', 'd'});
  const fake::Disk& disk = AddDisk(fake::Bus::Sata, kFile);
  RecoveryBootProtocol recovery = {.Confirm = [] { return true; },
                                   .GetRequest =
                                       [](RecoveryBootRequest* request) {
                                         *request = {1, u"Vendor"};
                                       }};
  firmware_.handles().Install(recovery);
  post_.status = PostStatus::Booting;
  BootWindowsBootManagerFromDisk();
  ASSERT_EQ(launches().size(), 1);
  EXPECT_EQ(launches()[0].path, fake::Join({disk.path(), fake::FileNode(kFile)}));
  EXPECT_EQ(firmware_.handles().TimesSignalled(boot_signal::kImageStarts), 1);
}

// In the boot without setup the platform starts the image, legacy or not, and both are announced.
TEST_F(LaunchTest, ThePlatformLaunchesEveryKindOfImageWithoutSetup) {
  static int launched = 0;
  FastBootLauncherProtocol launcher = {[] {
    ++launched;
    return EFI_SUCCESS;
  }};
  firmware_.handles().Install(launcher);
  post_.boot_flow = BootFlow::NoSetup;
  const Bytes bbs_hard_disk = {2, 0, 0, 0, 0};
  EXPECT_EQ(Launch(Path(fake::PathNode(BBS_DEVICE_PATH, BBS_BBS_DP, bbs_hard_disk))), EFI_SUCCESS);
  EXPECT_EQ(Launch(Path(fake::FileNode(u"\\os.efi"))), EFI_SUCCESS);
  EXPECT_EQ(launched, 2);
  EXPECT_THAT(launches(), IsEmpty());
  EXPECT_EQ(firmware_.handles().TimesSignalled(boot_signal::kImageStarts), 2);
}

// A whole disk behind a PCI controller, with one partition.
class DriveNamesTest : public LaunchTest {
 protected:
  struct Wiring {
    uint8_t pci_device;
    uint8_t pci_function;
    uint32_t ids;
    uint32_t port;
    uint8_t bus = MSG_SATA_DP;
  };
  struct DiskInfo : EFI_DISK_INFO_PROTOCOL {
    uint32_t port;
  };
  struct Controller : EFI_PCI_IO_PROTOCOL {
    uint32_t ids;
  };

  void Attach(const Wiring& wiring) {
    fake::Handles& handles = firmware_.handles();
    for (EFI_HANDLE handle : std::exchange(attached_, {})) handles.Remove(handle);
    pci_.ids = wiring.ids;
    pci_.Pci.Read = [](auto* self, auto, auto, auto, void* value) {
      return WriteAt({static_cast<uint8_t*>(value), 4}, 0, static_cast<Controller*>(self)->ids);
    };
    info_.port = wiring.port;
    info_.WhichIde = [](auto* self, uint32_t* channel, uint32_t* device) {
      *channel = static_cast<DiskInfo*>(self)->port;
      *device = 0;
      return EFI_SUCCESS;
    };
    const Bytes controller = fake::PciNodes(wiring.pci_device, wiring.pci_function);
    disk_path_ =
        fake::Join({controller, fake::PathNode(MESSAGING_DEVICE_PATH, wiring.bus, Bytes(6))});
    attached_ = {handles.Install<EFI_PCI_IO_PROTOCOL>(pci_, handles.InstallPath(controller)),
                 handles.Install(whole_, handles.InstallPath(disk_path_)),
                 handles.Install(part_, handles.InstallPath(fake::Join({disk_path_, partition_})))};
    handles.Install(DiskInfo::kGuid, &info_, disk());
  }
  EFI_HANDLE disk() { return attached_[1]; }
  void Mount() {
    firmware_.handles().Install(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, this, attached_[2]);
  }

  Controller pci_ = {};
  DiskInfo info_ = {};
  EFI_BLOCK_IO_MEDIA whole_media_ = {
      .MediaPresent = true, .BlockSize = 512, .LastBlock = 976773167};
  EFI_BLOCK_IO_MEDIA part_media_ = {.MediaPresent = true, .LogicalPartition = true};
  EFI_BLOCK_IO_PROTOCOL whole_ = {.Media = &whole_media_};
  EFI_BLOCK_IO_PROTOCOL part_ = {.Media = &part_media_};
  Bytes partition_ = fake::PathNode(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, Bytes(38, 1));
  Bytes disk_path_;
  std::vector<EFI_HANDLE> attached_;
};

// Only the ports wired to the board's M.2 connector are called M.2; the others are SATA connectors,
// SATA6G_5 among them.
TEST_F(DriveNamesTest, TheControllerAndPortGiveTheConnector) {
  const std::pair<Wiring, StringView> cases[] = {
      {{0, 1, 0x43B51022, 2}, u"OS (SATA6G_5: )"},
      {{0, 1, 0x43B51022, 4}, u"OS (SATA6G_3: )"},
      {{0, 1, 0x43B51022, 8}, u"OS"},
      {{0, 1, 0x43B58086, 0}, u"OS"},
      {{0, 0, 0x79011022, 5}, u"OS (M.2: )"},
      {{0, 0, 0x79011022, 0}, u"OS (SATA6G_1: )"},
      {{0, 0, 0x79011022, 4}, u"OS (SATA6G_5: )"},
      {{0, 2, 0x79041022, 3}, u"OS (M.2: )"},
      {{0x11, 0, 0x78011022, 1}, u"OS (M.2: )"},
      {{0x11, 0, 0x78011022, 4}, u"OS (SATA6G_5: )"},
      {{0, 0, 0x79011022, 0, MSG_NVME_NAMESPACE_DP}, u"OS"},
      {{9, 5, 0, 1, MSG_ATAPI_DP}, u"OS (SATA6G_6: )"},
      {{9, 4, 0, 0, MSG_ATAPI_DP}, u"OS (SATA6G_1: )"},
      {{9, 5, 0, 0, MSG_ATAPI_DP}, u"OS (SATA6G_5: )"},
      {{9, 5, 0, 2, MSG_ATAPI_DP}, u"OS"},
  };
  for (const auto& [wiring, name] : cases) {
    Attach(wiring);
    Mount();
    EXPECT_EQ(FormatDriveBootOptionName(Path(partition_), u"OS"), name)
        << std::hex << wiring.ids << " " << wiring.port;
  }
}

TEST_F(DriveNamesTest, NamesTellSizeConnectorAndAbsence) {
  EXPECT_EQ(FormatDriveBootOptionName(Path(partition_), u"OS"), std::nullopt);
  Attach({0, 1, 0x43B51022, 4});
  EXPECT_EQ(FormatDriveBootOptionName(Path(partition_), u"OS"), u"OS (Drive not present)");
  Mount();
  PutOption(1, {.description = u"OS", .path = Path(partition_)});
  PutOption(2, {.description = u"Disk   ", .path = Path(fake::Join({disk_path_, partition_}))});
  Load();
  RenameDriveBootOptions(post_);
  EXPECT_EQ(post_.boot_options().boot.Find(1)->description, u"OS (SATA6G_3: )");
  EXPECT_EQ(post_.boot_options().boot.Find(2)->description, u"Disk (476940MB) ");
}

}  // namespace
}  // namespace vorq::post
