/*
 * Builds the system, boot and runtime tables out of small functions that forward to the parts of
 * the Firmware singleton. Service pointers carry no object, so each forwarder looks up
 * Firmware::Get() when it is called, after checking the priority and, for services that may fail,
 * asking for an injected fault. A few services are answered right here, among them the variadic
 * protocol calls, status codes and text collation. Table headers carry a CRC, which has to be
 * renewed after a change to a table.
 */
#include "fake/tables.h"

#include <zlib.h>

#include <algorithm>
#include <cstdarg>

#include "fake/clock.h"
#include "fake/events.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/images.h"
#include "fake/pool.h"
#include "fake/service.h"
#include "fake/variables.h"

// Points a service at the method of the same name of one part of the firmware.
#define SERVICE(table, part, Name, highest_tpl)                      \
  (table).Name = [](auto... arguments) -> EFI_STATUS {               \
    if (const auto fault = Enter(#Name, highest_tpl)) return *fault; \
    return Firmware::Get().part().Name(arguments...);                \
  }
// Skips the injected fault but keeps the priority check. The return type is deduced, since not
// every service here returns a status: RaiseTPL gives back the previous priority.
#define UNFAILING_SERVICE(table, part, Name, highest_tpl) \
  (table).Name = [](auto... arguments) {                  \
    CheckPriority(#Name, highest_tpl);                    \
    return Firmware::Get().part().Name(arguments...);     \
  }

namespace vorq::fake {
namespace {

constexpr uint32_t kRevision = (2 << 16) | 70;
constexpr uint64_t kSystemSignature = 0x5453595320494249;
constexpr uint64_t kBootSignature = 0x56524553544F4F42;
constexpr uint64_t kRuntimeSignature = 0x56524553544E5552;

using InterfaceList = std::vector<std::pair<const EFI_GUID*, void*>>;

// Reads pairs of a GUID and an interface, up to a null GUID.
InterfaceList ReadInterfaces(va_list arguments) {
  InterfaceList interfaces;
  while (const auto* guid = va_arg(arguments, const EFI_GUID*)) {
    // Only a null GUID ends the list, so an interface may itself be null.
    interfaces.emplace_back(guid, va_arg(arguments, void*));
  }
  return interfaces;
}

// Checks all pairs before installing the first, so a refusal leaves the handle as it was.
EFI_STATUS InstallMultiple(EFI_HANDLE* handle, ...) {
  if (const auto fault = Enter("InstallMultipleProtocolInterfaces", TPL_NOTIFY)) return *fault;
  va_list arguments;
  va_start(arguments, handle);
  const InterfaceList interfaces = ReadInterfaces(arguments);
  va_end(arguments);
  Handles& handles = Firmware::Get().handles();
  for (const auto& [guid, interface] : interfaces) {
    // A null handle asks for a new one, which has no protocols to clash with. The first Install
    // below supplies it, and the remaining interfaces go onto that same handle.
    if (*handle == nullptr) break;
    if (!handles.Exists(*handle) || handles.Find(*guid, *handle)) return EFI_INVALID_PARAMETER;
  }
  // Listeners run only when all are in place.
  Events& events = Firmware::Get().events();
  const EFI_TPL tpl = events.RaiseTPL(TPL_NOTIFY);
  for (const auto& [guid, interface] : interfaces) {
    *handle = handles.Install(*guid, interface, *handle);
  }
  // Lowering the priority is what lets the held-back listeners run, so *handle must have its final
  // value by now.
  events.RestoreTPL(tpl);
  return EFI_SUCCESS;
}

EFI_STATUS UninstallMultiple(EFI_HANDLE handle, ...) {
  va_list arguments;
  va_start(arguments, handle);
  const InterfaceList interfaces = ReadInterfaces(arguments);
  va_end(arguments);
  Handles& handles = Firmware::Get().handles();
  for (const auto& [guid, interface] : interfaces) {
    // Every pair is compared before anything is removed, so one wrong interface leaves all of them
    // installed.
    if (handles.Find(*guid, handle) != interface) return EFI_INVALID_PARAMETER;
  }
  for (const auto& [guid, interface] : interfaces) {
    TRY(handles.UninstallProtocolInterface(handle, guid, interface));
  }
  return EFI_SUCCESS;
}

uint32_t Crc32(const void* data, size_t size) {
  // The _z variant takes a size_t length, where plain crc32 takes an unsigned int. Zero is the
  // starting value zlib expects.
  return crc32_z(0, static_cast<const Bytef*>(data), size);
}

void FillMemoryAndEventServices(EFI_BOOT_SERVICES& boot) {
  SERVICE(boot, pool, AllocatePages, TPL_NOTIFY);
  // Services that give something back are of the unfailing kind, so that cleanup code is not hit
  // by injected faults.
  UNFAILING_SERVICE(boot, pool, FreePages, TPL_NOTIFY);
  SERVICE(boot, pool, AllocatePool, TPL_NOTIFY);
  UNFAILING_SERVICE(boot, pool, FreePool, TPL_NOTIFY);
  FAKE_UNSUPPORTED(boot.GetMemoryMap);
  // With memmove the two ranges may overlap.
  boot.CopyMem = [](void* to, const void* from, size_t size) { std::memmove(to, from, size); };
  // SetMem takes the size before the value, the reverse of memset.
  boot.SetMem = [](void* to, size_t size, uint8_t value) { std::memset(to, value, size); };

  // With the highest level as the limit, these may be called at any regular priority.
  UNFAILING_SERVICE(boot, events, RaiseTPL, TPL_HIGH_LEVEL);
  UNFAILING_SERVICE(boot, events, RestoreTPL, TPL_HIGH_LEVEL);
  SERVICE(boot, events, CreateEvent, TPL_NOTIFY);
  SERVICE(boot, events, CreateEventEx, TPL_NOTIFY);
  SERVICE(boot, events, SetTimer, TPL_HIGH_LEVEL);
  SERVICE(boot, events, WaitForEvent, TPL_HIGH_LEVEL);
  UNFAILING_SERVICE(boot, events, SignalEvent, TPL_HIGH_LEVEL);
  UNFAILING_SERVICE(boot, events, CloseEvent, TPL_NOTIFY);
  UNFAILING_SERVICE(boot, events, CheckEvent, TPL_NOTIFY);
  UNFAILING_SERVICE(boot, clock, Stall, TPL_HIGH_LEVEL);
}

void FillProtocolServices(EFI_BOOT_SERVICES& boot) {
  SERVICE(boot, handles, InstallProtocolInterface, TPL_NOTIFY);
  SERVICE(boot, handles, ReinstallProtocolInterface, TPL_NOTIFY);
  UNFAILING_SERVICE(boot, handles, UninstallProtocolInterface, TPL_NOTIFY);
  SERVICE(boot, handles, HandleProtocol, TPL_NOTIFY);
  SERVICE(boot, handles, RegisterProtocolNotify, TPL_NOTIFY);
  SERVICE(boot, handles, LocateHandle, TPL_NOTIFY);
  SERVICE(boot, handles, LocateHandleBuffer, TPL_NOTIFY);
  SERVICE(boot, handles, LocateProtocol, TPL_NOTIFY);
  SERVICE(boot, handles, LocateDevicePath, TPL_NOTIFY);
  SERVICE(boot, handles, OpenProtocol, TPL_NOTIFY);
  UNFAILING_SERVICE(boot, handles, CloseProtocol, TPL_NOTIFY);
  SERVICE(boot, handles, OpenProtocolInformation, TPL_NOTIFY);
  SERVICE(boot, handles, ProtocolsPerHandle, TPL_NOTIFY);
  // Connecting and disconnecting have a lower limit than the rest, so a call at TPL_NOTIFY is a
  // violation here though it is fine for the services above.
  SERVICE(boot, handles, ConnectController, TPL_CALLBACK);
  SERVICE(boot, handles, DisconnectController, TPL_CALLBACK);
  // A generic lambda does not convert to a pointer to a C variadic function, so these two are
  // written out instead of using SERVICE.
  boot.InstallMultipleProtocolInterfaces = InstallMultiple;
  boot.UninstallMultipleProtocolInterfaces = UninstallMultiple;
}

void FillOtherServices(EFI_BOOT_SERVICES& boot) {
  SERVICE(boot, images, LoadImage, TPL_CALLBACK);
  SERVICE(boot, images, StartImage, TPL_CALLBACK);
  UNFAILING_SERVICE(boot, images, UnloadImage, TPL_CALLBACK);
  // Leads back to Tables::InstallConfigurationTable below.
  SERVICE(boot, tables, InstallConfigurationTable, TPL_NOTIFY);
  FAKE_UNSUPPORTED(boot.Exit);
  FAKE_UNSUPPORTED(boot.ExitBootServices);
  FAKE_UNSUPPORTED(boot.GetNextMonotonicCount);
  boot.SetWatchdogTimer = [](size_t seconds, auto...) {
    // The timeout is just noted for the test to inspect; no timer is started here.
    Firmware::Get().log().watchdog_seconds = seconds;
    return EFI_SUCCESS;
  };
  boot.CalculateCrc32 = [](const void* data, size_t size, uint32_t* crc) {
    if (data == nullptr || size == 0 || crc == nullptr) return EFI_INVALID_PARAMETER;
    *crc = Crc32(data, size);
    return EFI_SUCCESS;
  };
}

void FillRuntimeServices(EFI_RUNTIME_SERVICES& runtime) {
  SERVICE(runtime, clock, GetTime, TPL_CALLBACK);
  SERVICE(runtime, clock, SetTime, TPL_CALLBACK);
  SERVICE(runtime, variables, GetVariable, TPL_CALLBACK);
  SERVICE(runtime, variables, GetNextVariableName, TPL_CALLBACK);
  SERVICE(runtime, variables, SetVariable, TPL_CALLBACK);
  // ResetSystem must not return to its caller, so it throws. On the runner's thread State::Run
  // catches this and keeps the type for Runner::reset().
  runtime.ResetSystem = [](EFI_RESET_TYPE type, auto...) { throw Reset{type}; };
}

EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, uint32_t /*instance*/,
                            const EFI_GUID* /*caller*/, const EFI_STATUS_CODE_DATA* data) {
  Log& log = Firmware::Get().log();
  // Reports that carry text go to the trace alone and are not listed as status codes.
  if (const char* line = AsciiOf(data)) {
    log.trace += line;
    return EFI_SUCCESS;
  }
  log.status_codes.push_back(value);
  // The type also holds bits outside the mask, so they are cleared before comparing. An error ends
  // up in both lists.
  if ((type & EFI_STATUS_CODE_TYPE_MASK) == EFI_ERROR_CODE) log.error_codes.push_back(value);
  return EFI_SUCCESS;
}

// Whether a set such as "0-9a-f" holds the character.
bool InSet(char16_t character, StringView set) {
  while (!set.empty()) {
    // A dash makes a range only with a character on each side; otherwise it stands for itself.
    // "0-9a-f" is read as 0-9 and then a-f, while "a-" is the two characters a and -.
    const size_t length = set.size() >= 3 && set[1] == u'-' ? 3 : 1;
    // The set is upper-cased here but the character is not, so the caller has to pass it in upper
    // case.
    if (character >= ToUpper(set[0]) && character <= ToUpper(set[length - 1])) return true;
    set.remove_prefix(length);
  }
  return false;
}

// Patterns may hold *, ? and sets in brackets.
bool MatchesPattern(const char16_t* text, const char16_t* pattern) {
  if (*pattern == u'*') {
    // The star either matches nothing more or takes one character and stays. For "ab.efi" and
    // "*.efi" it takes a and b, and then the rest matches literally.
    return MatchesPattern(text, pattern + 1) || (*text != 0 && MatchesPattern(text + 1, pattern));
  }
  // Trailing stars were used up above, so any pattern left at the end of the text means no match.
  if (*text == 0) return *pattern == 0;
  if (const size_t end = StringView(pattern).find(u']'); *pattern == u'[') {
    // For "[ab]c" the bracket closes at index 3, so the set is the 2 characters from index 1 and
    // matching goes on at index 4. An unclosed bracket matches nothing.
    return end != StringView::npos && InSet(ToUpper(*text), {pattern + 1, end - 1}) &&
           MatchesPattern(text + 1, pattern + end + 1);
  }
  // If the pattern ends first, its terminator differs from the remaining character and the match
  // fails.
  return (*pattern == u'?' || ToUpper(*pattern) == ToUpper(*text)) &&
         MatchesPattern(text + 1, pattern + 1);
}

void FillCollation(EFI_UNICODE_COLLATION_PROTOCOL& collation) {
  collation.StriColl = [](auto, const char16_t* a, const char16_t* b) -> ptrdiff_t {
    // Stops at the first difference or at the end of a. If b is shorter, its terminator is that
    // difference, so neither string is overrun.
    for (; *a != 0 && ToUpper(*a) == ToUpper(*b); ++a) ++b;
    return ToUpper(*a) - ToUpper(*b);
  };
  // The parameter without a name drops the protocol pointer, leaving the text and the pattern.
  collation.MetaiMatch = [](auto, auto... texts) { return MatchesPattern(texts...); };
  collation.StrLwr = [](auto, char16_t* text) {
    for (; *text != 0; ++text) *text = ToLower(*text);
  };
  collation.StrUpr = [](auto, char16_t* text) { UpperCaseText({text, StringView(text).size()}); };
  collation.SupportedLanguages = "en";
}

}  // namespace

Tables::Tables() {
  system.Hdr = {kSystemSignature, kRevision, sizeof(system)};
  boot.Hdr = {kBootSignature, kRevision, sizeof(boot)};
  runtime.Hdr = {kRuntimeSignature, kRevision, sizeof(runtime)};
  system.FirmwareVendor = u"Fake";
  // These point into this very object, so a copied or moved Tables would still refer to the tables
  // of the old one.
  system.BootServices = &boot;
  system.RuntimeServices = &runtime;
  FillMemoryAndEventServices(boot);
  FillProtocolServices(boot);
  FillOtherServices(boot);
  FillRuntimeServices(runtime);
  FillCollation(collation);
  status_code.ReportStatusCode = ReportStatusCode;
  // Comes last because the checksums cover the pointers filled in above.
  UpdateCrcs();
}

void Tables::UpdateCrcs() {
  for (EFI_TABLE_HEADER* header : {&system.Hdr, &boot.Hdr, &runtime.Hdr}) {
    // The checksum field lies within the bytes being summed, and has to count as zero.
    header->CRC32 = 0;
    header->CRC32 = Crc32(header, header->HeaderSize);
  }
}

EFI_STATUS Tables::InstallConfigurationTable(const EFI_GUID* guid, void* table) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  // Removing the old entry first keeps at most one per GUID; a replacement moves to the end of the
  // list.
  const size_t replaced = std::erase_if(
      configuration, [&](const EFI_CONFIGURATION_TABLE& old) { return old.VendorGuid == *guid; });
  // A null table asks for removal, which fails if there was no such entry.
  if (table == nullptr && replaced == 0) return EFI_NOT_FOUND;
  if (table != nullptr) configuration.push_back({*guid, table});
  // The vector may have moved its storage, so the pointer is renewed along with the count, and
  // both alter the checksum of the system table.
  system.ConfigurationTable = configuration.data();
  system.NumberOfTableEntries = configuration.size();
  UpdateCrcs();
  return EFI_SUCCESS;
}

}  // namespace vorq::fake
