/*
 * Follows a driver's health from the status it reports to the line the user sees and the step the
 * engine takes. OpenArray seeds a status and starts the board's drive array, and
 * ProcessDriverHealthAction then repairs, leads to a form, reconnects or resets, depending on that
 * status. The fakes record message boxes and handle connections. The last test leaves setup out
 * and repairs a device by its path before a boot.
 */
#include "engine/driver_health.h"

#include "base/format.h"
#include "engine/driver_health_list.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "fake/handles.h"
#include "forms/drive_array.h"
#include "forms_test.h"
#include "reference_board/common/settings.h"
#include "reference_board/drive_array/drive_array.h"

namespace vorq::engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DriverHealthTest : public FormsTest {
 protected:
  // Starts the board's drive array, and opens its list of controllers in setup.
  void OpenArray(uint32_t status) {
    // The status is stored as decimal text in UTF-16, not as a number: repair required, which is
    // 1, becomes the character 1. It is written before Start so that the array has it from the
    // beginning.
    firmware.variables().Put(u"array_health", board::kSettingsVendor,
                             ToVector(ElementBytes(Format(u"%d", status))));
    ASSERT_EQ(array_.Start(), EFI_SUCCESS);
    EnterForm(ifr::Ref(0));
    ASSERT_EQ(UpdateDriverHealthCount(Engine::Get(), 0), EFI_SUCCESS);
  }

  board::DriveArray array_;
};

TEST_F(DriverHealthTest, ActivatingAControllerRepairsIt) {
  OpenArray(EfiDriverHealthStatusRepairRequired);
  EXPECT_EQ(GetDriverHealthLine(0), u"Drive Array Driver     Repair Required");
  EXPECT_EQ(GetControllerHealthLine(Engine::Get().driver_health(), 0),
            u"Mirrored Drives     Repair Required");
  // There is one controller, and its count is kept in eight bytes with the low byte first.
  EXPECT_THAT(
      *firmware.variables().Data(u"DrvHealthCtrlCnt", "58279C2D-FB19-466E-B42E-CD437016DC25"_guid),
      ElementsAre(1, 0, 0, 0, 0, 0, 0, 0));

  ControlRecord row;
  // The repair changes the status that the driver reports, so the same line read again says
  // Healthy.
  ProcessDriverHealthAction(Engine::Get(), row, 0);
  EXPECT_EQ(GetControllerHealthLine(Engine::Get().driver_health(), 0),
            u"Mirrored Drives     Healthy");
  EXPECT_THAT(boxes.shown,
              ElementsAre(u"Driver Health: Both drives of the mirror hold the same data.\n"));
}

TEST_F(DriverHealthTest, AControllerThatNeedsConfigurationLeadsToItsForm) {
  OpenArray(EfiDriverHealthStatusConfigurationRequired);
  const ControlRecord& action = Control(forms::drive_array::question::kUseFirstDrive);
  const PageRecord& form = *GetPageRecord(Engine::Get().page_set(), action.page_number);
  // The row is placed on the last form page, so the checks below can tell which page the form was
  // linked to.
  ControlRecord row{.page_number = static_cast<PageNumber>(FormPages(Engine::Get()).size() - 1)};
  ProcessDriverHealthAction(Engine::Get(), row, 0);
  // The row now leads to the driver's form, and that form returns to the row's page.
  EXPECT_EQ(row.destination_page, form.page_number);
  EXPECT_EQ(form.parent_page, row.page_number);
  EXPECT_FALSE(form.Has(kPageHidden));
  EXPECT_EQ(boxes.shown.size(), 1U);

  // This action configures the array, and its callback is enough to make the driver report a
  // healthy status.
  RunControlCallback(Engine::Get(), action, CallbackKind::Change);
  EXPECT_EQ(GetControllerHealthLine(Engine::Get().driver_health(), 0),
            u"Mirrored Drives     Healthy");
}

TEST_F(DriverHealthTest, AReconnectNeedsTheUsersConsent) {
  OpenArray(EfiDriverHealthStatusReconnectRequired);
  std::string steps;
  // The comma operator appends the step and then returns EFI_SUCCESS.
  firmware.handles().on_disconnect = [&](EFI_HANDLE) { return steps += "off ", EFI_SUCCESS; };
  firmware.handles().on_connect = [&](EFI_HANDLE) { return steps += "on", EFI_SUCCESS; };
  ControlRecord row;
  // Button 1 refuses, so no handle is touched. Button 0 agrees, and the disconnect has to come
  // before the connect.
  boxes.button = 1;
  ProcessDriverHealthAction(Engine::Get(), row, 0);
  EXPECT_EQ(steps, "");
  boxes.button = 0;
  ProcessDriverHealthAction(Engine::Get(), row, 0);
  EXPECT_EQ(steps, "off on");
}

TEST_F(DriverHealthTest, AConfirmedRebootResetsTheMachine) {
  OpenArray(EfiDriverHealthStatusRebootRequired);
  ControlRecord row;
  // The fake reset throws, because a real one does not return to its caller.
  EXPECT_THROW(ProcessDriverHealthAction(Engine::Get(), row, 0), fake::Reset);
  EXPECT_THAT(boxes.shown, ElementsAre(u"Driver Health: Proceed with System Reboot"));
}

TEST_F(DriverHealthTest, UnknownStatusesAndRowsAreHarmless) {
  // 6 is one past EfiDriverHealthStatusRebootRequired, so it has no text and no action. Index 1 is
  // past the single driver and controller, so it gives no line and does nothing.
  OpenArray(/*status=*/6);
  EXPECT_EQ(GetControllerHealthLine(Engine::Get().driver_health(), 0), u"Mirrored Drives");
  EXPECT_EQ(GetControllerHealthLine(Engine::Get().driver_health(), 1), std::nullopt);
  EXPECT_EQ(GetDriverHealthLine(1), std::nullopt);
  ControlRecord row;
  ProcessDriverHealthAction(Engine::Get(), row, 0);
  ProcessDriverHealthAction(Engine::Get(), row, 1);
  EXPECT_THAT(boxes.shown, IsEmpty());
}

TEST_F(DriverHealthTest, OnlyAManagedDeviceIsRepairedBeforeABootEvenAmongCyclicOpenRecords) {
  // The status is kept in a type derived from the protocol, so the captureless callbacks can reach
  // it by casting self.
  struct Device : EFI_DRIVER_HEALTH_PROTOCOL {
    EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusRepairRequired;
  } health;
  health.GetHealthStatus = [](auto* self, auto, auto, auto* status, auto, auto) {
    return *status = static_cast<Device*>(self)->status, EFI_SUCCESS;
  };
  health.Repair = [](auto* self, auto...) {
    return static_cast<Device*>(self)->status = EfiDriverHealthStatusHealthy, EFI_SUCCESS;
  };
  fake::Handles& handles = firmware.handles();
  EFI_HANDLE device = handles.InstallPath(Bytes{HARDWARE_DEVICE_PATH, HW_PCI_DP, 6, 0, 0, 9});
  handles.Install<EFI_DRIVER_HEALTH_PROTOCOL>(health, device);
  // The two formset GUIDs serve here as plain protocol GUIDs. Handle second carries both, so it
  // can be opened by a driver twice.
  EFI_HANDLE first = handles.Install(kFormset, &health, nullptr);
  EFI_HANDLE second =
      handles.Install(kFormset, &health, handles.Install(kOtherFormset, &health, nullptr));
  const auto hold = [&](EFI_HANDLE handle, const EFI_GUID& guid, EFI_HANDLE by, EFI_HANDLE child) {
    void* interface = nullptr;
    ASSERT_EQ(
        handles.OpenProtocol(handle, &guid, &interface, by, child, EFI_OPEN_PROTOCOL_BY_DRIVER),
        EFI_SUCCESS);
  };
  // first opens the device's health protocol, and then first and second open each other. A walk
  // along these records that did not remember the handles it had visited would never end.
  hold(device, EFI_DRIVER_HEALTH_PROTOCOL::kGuid, first, first);
  hold(first, kFormset, second, second);
  hold(second, kFormset, first, first);
  const uefi::DevicePath path = *uefi::DevicePath::OfHandle(device);
  // No record names the device as the controller being managed, so the repair is refused and the
  // status stays.
  EXPECT_EQ(RepairDeviceBeforeBoot(path), EFI_UNSUPPORTED);
  EXPECT_EQ(health.status, EfiDriverHealthStatusRepairRequired);

  // This record has the device as its controller, which makes it managed. It uses second's other
  // protocol, because kFormset on that handle is already open by a driver.
  hold(second, kOtherFormset, first, device);
  EXPECT_EQ(RepairDeviceBeforeBoot(path), EFI_SUCCESS);
  // Being managed is not enough: a device that asks for configuration is refused too.
  health.status = EfiDriverHealthStatusConfigurationRequired;
  EXPECT_EQ(RepairDeviceBeforeBoot(path), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace vorq::engine
