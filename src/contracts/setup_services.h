// How other firmware drivers reach the variable cache and a few dialogs while setup runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "contracts/post_manager.h"
#include "contracts/setup_database.h"
#include "uefi/abi/hii.h"

namespace vorq {

// Each is announced by installing and removing a null interface.
inline constexpr EFI_GUID kSetupEnteredSignal = "56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"_guid;
inline constexpr EFI_GUID kSaveStartedSignal = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
inline constexpr EFI_GUID kBootOrderChangedSignal = "1B6BC809-C986-4937-934F-1EA58622FE50"_guid;
inline constexpr EFI_GUID kSaveEndedSignal = "D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"_guid;
inline constexpr EFI_GUID kPreviousValuesLoadedSignal = "AD138458-C1BF-4D2A-A806-6DFDA004024F"_guid;
inline constexpr EFI_GUID kDefaultsLoadedSignal = "855FBEB3-0535-4A69-9B6C-2A90E5739707"_guid;

struct VariableCacheEntry {
  uint8_t* data;
  uint64_t size;  // 0: no value.
};
static_assert(sizeof(VariableCacheEntry) == 16);

// Valid until the engine next changes the cache's shape.
struct VariableCacheInfo {
  const VariableCacheEntry* cache;    // One entry for each variable; null outside setup.
  const OffsetTable* variable_table;  // Of VariableRecords.
};

struct SetupServicesMessageIds {
  uint16_t unused;
  uint16_t title_id;
  EFI_HII_HANDLE strings;
  uint16_t message_id;
};
static_assert(offsetof(SetupServicesMessageIds, message_id) == 16);

// A form owner lists rows of its own in variable 4: a 16-bit count, then these.
struct [[gnu::packed]] OwnerEntry {
  // Sent to the owner as a CHANGED value before the list is read; a chosen row sends its position.
  static constexpr uint64_t kListRequest = 0xFFFE;

  EFI_HII_HANDLE strings;
  uint16_t prompt_id;
  uint16_t help_id;
};
static_assert(sizeof(OwnerEntry) == 12);

enum class ProfileOperation : uint64_t {
  Load = 0,  // Applies the image that is passed.
  Save = 1,  // Returns a new image in pool memory.
};
enum class ProfileResult : int64_t {
  Success = 0,
  Damaged = -1,
  OtherPlatform = -2,
  OtherCpuFamily = -3,
  Failed = -4,  // Like any value not listed.
};
using KestoProfileCallback = ProfileResult (*)(ProfileOperation operation, uint64_t* size,
                                               void** image);

struct SetupServicesProtocol {
  static constexpr EFI_GUID kGuid = "451175CF-377B-4BBC-B0C3-F592C4920871"_guid;
  static constexpr uint8_t kNoButton = 0xFF;

  EFI_STATUS (*GetVariableCacheInfo)(VariableCacheInfo* info);
  EFI_STATUS (*WriteVariableByIndex)(uint32_t index, const void* data, uint64_t size);
  // The stored value in pool memory, or null.
  void* (*ReadVariableByIndex)(uint32_t index, uint64_t* size);
  // The button that was pressed, or kNoButton.
  uint8_t (*ShowPostMessageBoxByIds)(const SetupServicesMessageIds* ids, PostBoxType type);
  // Points into the cache: what is written there is saved with the other settings.
  EFI_STATUS (*FindCachedVariable)
  (const char16_t* name, const EFI_GUID* guid, void** data, uint64_t* size);
  uint64_t (*GetInputForwardState)();
  EFI_STATUS (*Reserved)();
  EFI_STATUS (*ShowTextEntryDialog)
  (EFI_HII_HANDLE strings, uint16_t title_id, uint16_t prompt_id, char16_t* text,
   uint64_t max_length);
  EFI_STATUS (*LaunchKestoProfile)(KestoProfileCallback callback);
  void (*LoadStdDefaults)();
};
static_assert(sizeof(SetupServicesProtocol) == 10 * sizeof(void*));

}  // namespace vorq
