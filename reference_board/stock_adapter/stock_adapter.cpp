#include "reference_board/stock_adapter/stock_adapter.h"

#include "reference_board/stock_adapter/timeout_mirror.h"

#include <algorithm>
#include <array>

#include "contracts/load_option.h"
#include "uefi/abi/acpi.h"
#include "uefi/abi/file_system.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

constexpr uefi::VariableKey kLanguageCodes = {u"PlatformLangCodes"};
constexpr uefi::VariableKey kLanguage = {u"PlatformLang"};
// The three-letter list that the stock firmware maps Lang through, row for row with ours.
constexpr uefi::VariableKey kOldLanguageCodes = {u"LangCodes"};
constexpr uefi::VariableKey kBootOrder = {u"BootOrder"};
constexpr std::array<StringView, 5> kStandIns = {kLanguageCodes.name, kLanguage.name,
                                                 kOldLanguageCodes.name, u"BootOptionSupport",
                                                 u"OsIndicationsSupported"};

constexpr char kLanguages[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kOldLanguages[] = "engfrazhozhojpndeusparuskor";
constexpr char kFactoryLanguage[] = "en-US";

const EFI_GUID* VendorFor(const char16_t* name, const EFI_GUID* vendor) {
  const bool stands_in = name != nullptr && vendor != nullptr && *vendor == EFI_GLOBAL_VARIABLE &&
                         std::find(kStandIns.begin(), kStandIns.end(), name) != kStandIns.end();
  return stands_in ? &kStandInVendor : vendor;
}

// The menu is the one boot option that names a firmware file and belongs to the applications.
Result<bool> IsStockMenu(uint16_t number) {
  constexpr uint32_t kApplicationCategory = 0x100;
  const Bytes variable = TRY(uefi::GetVariableCopy({BootOptionName(number)}));
  const LoadOption option = TRY(ParseLoadOption(variable));
  return (option.attributes & kApplicationCategory) != 0 &&
         option.path.Find(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP).has_value();
}

void DeleteHotKeysOf(uint16_t number) {
  constexpr size_t kOptionNumberOffset = 8;
  for (const String& name : uefi::ListVariables(EFI_GLOBAL_VARIABLE)) {
    if (!name.starts_with(u"Key")) continue;
    const Result<uint16_t> target = uefi::ReadVariableField<uint16_t>({name}, kOptionNumberOffset);
    if (target && *target == number) uefi::DeleteVariable({name});
  }
}

// The stock firmware adds its menu again at each start.
void RemoveStockMenu() {
  std::vector<uint16_t> order = ToElements<uint16_t>(uefi::GetVariableCopy(kBootOrder).ValueOr({}));
  const auto menu = std::find_if(order.begin(), order.end(), [](uint16_t number) {
    return IsStockMenu(number).ValueOr(false);
  });
  if (menu == order.end()) return;
  DeleteHotKeysOf(*menu);
  uefi::DeleteVariable({BootOptionName(*menu)});
  order.erase(menu);
  uefi::WriteVariable(kBootOrder, uefi::kStoredRuntime, ElementBytes(order));
}

// The stock firmware has already told the operating system of its own logo.
EFI_STATUS RemoveStockLogoTable() {
  const auto* tables = TRY(uefi::LocateProtocol<EFI_ACPI_SDT_PROTOCOL>());
  auto* installer = TRY(uefi::LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>());
  for (size_t index = 0;; ++index) {
    EFI_ACPI_DESCRIPTION_HEADER* table = nullptr;
    uint32_t version = 0;
    size_t key = 0;
    TRY(tables->GetAcpiTable(index, &table, &version, &key));
    if (AsciiFromBytes(ElementBytes(table->Signature)) == "BGRT") {
      return installer->UninstallAcpiTable(installer, key);
    }
  }
}

// The emulator passes the loader in a file system of its own, which would be listed as a drive.
EFI_STATUS RemoveLoaderVolume() {
  using FileSystem = EFI_SIMPLE_FILE_SYSTEM_PROTOCOL;
  for (EFI_HANDLE handle : uefi::LocateHandles(FileSystem::kGuid)) {
    const uefi::DevicePath path = uefi::DevicePath::OfHandle(handle).ValueOr({});
    if (!path.Find(MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP)) continue;
    TRY(uefi::BootServices().UninstallProtocolInterface(handle, &FileSystem::kGuid,
                                                        uefi::FindProtocol<FileSystem>(handle)));
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StockAdapter::Start() {
  exit_boot_services_ = TRY(uefi::Event::Create(
      EVT_SIGNAL_EXIT_BOOT_SERVICES, [this] { RestoreServices(); }, TPL_NOTIFY));
  // Under the stand-ins' redirection, so that the operating system keeps it.
  TRY(InstallTimeoutMirror());
  RedirectServices();
  TRY(uefi::WriteVariable(kLanguageCodes, uefi::kVolatileRuntime, ElementBytes(kLanguages)));
  TRY(uefi::WriteVariable(kOldLanguageCodes, uefi::kVolatileRuntime, ElementBytes(kOldLanguages)));
  if (!uefi::ReadVariable(kLanguage)) {
    TRY(uefi::WriteVariable(kLanguage, uefi::kStoredRuntime, ElementBytes(kFactoryLanguage)));
  }
  RemoveStockMenu();
  RemoveStockLogoTable();
  RemoveLoaderVolume();
  return EFI_SUCCESS;
}

void StockAdapter::RedirectServices() {
  EFI_RUNTIME_SERVICES& services = uefi::RuntimeServices();
  get_variable_.Apply(services.GetVariable, [](auto name, auto vendor, auto... rest) {
    return Get().get_variable_.Original()(name, VendorFor(name, vendor), rest...);
  });
  set_variable_.Apply(services.SetVariable, [](auto name, auto vendor, auto... rest) {
    return Get().set_variable_.Original()(name, VendorFor(name, vendor), rest...);
  });
  uefi::UpdateTableCrc(services.Hdr);
}

void StockAdapter::RestoreServices() {
  get_variable_.Undo();
  set_variable_.Undo();
  uefi::UpdateTableCrc(uefi::RuntimeServices().Hdr);
}

}  // namespace vorq::board
