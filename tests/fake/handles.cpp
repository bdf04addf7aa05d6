/*
 * Keeps the handle database as one flat list of interfaces in order of installation; a handle
 * exists as long as some entry names it. Installing or reinstalling an interface ends in Announce,
 * which queues the handle on each watch for that GUID and signals the watch's event. The Locate
 * calls that take a search type or a registration ask Search, which only looks; they take a handle
 * off a watch's queue themselves once they can deliver it. OpenProtocol records openers on the
 * entry, and UninstallProtocolInterface consults them.
 */
#include "fake/handles.h"

#include <algorithm>

#include "fake/device_path.h"
#include "fake/events.h"
#include "fake/firmware.h"
#include "fake/pool.h"
#include "fake/service.h"

namespace vorq::fake {
namespace {

constexpr uint32_t kOwningOpen = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE;

// The copy is made byte by byte, so T must be trivially copyable. The array belongs to the caller
// of the service, who gives it back to the pool.
template <typename T>
T* CopyToPool(const std::vector<T>& elements) {
  return static_cast<T*>(Firmware::Get().pool().Copy(ElementBytes(elements)));
}

}  // namespace

// `handle` is a local copy: when it is null, InstallProtocolInterface writes the new handle into
// it. A given handle must exist and not have this protocol yet.
EFI_HANDLE Handles::Install(const EFI_GUID& guid, const void* interface, EFI_HANDLE handle) {
  Require(Succeeded(InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface)),
          "a protocol could not be installed");
  return handle;
}

// The interface is a pointer to the stored bytes. `paths_` is a deque because adding to its end
// leaves earlier elements where they are; in a vector, the next path could move them.
EFI_HANDLE Handles::InstallPath(ByteView nodes, EFI_HANDLE handle) {
  return Install(EFI_DEVICE_PATH_PROTOCOL::kGuid, paths_.emplace_back(Ended(nodes)).data(), handle);
}

// Unlike UninstallProtocolInterface, this does not ask the openers. A handle that loses its last
// protocol here ceases to exist.
void Handles::Remove(const EFI_GUID& guid) {
  std::erase_if(interfaces_, [&](const Interface& entry) { return entry.guid == guid; });
}

void Handles::Remove(EFI_HANDLE handle) {
  std::erase_if(interfaces_, [&](const Interface& entry) { return entry.handle == handle; });
}

// Null can also mean that the protocol was installed with a null interface; Entry tells the two
// apart.
void* Handles::Find(const EFI_GUID& guid, EFI_HANDLE handle) const {
  for (const Interface& entry : interfaces_) {
    if (entry.guid == guid && (handle == nullptr || entry.handle == handle)) return entry.pointer;
  }
  return nullptr;
}

// No handle comes twice, as InstallProtocolInterface refuses a GUID that the handle already has.
std::vector<EFI_HANDLE> Handles::With(const EFI_GUID& guid) const {
  std::vector<EFI_HANDLE> handles;
  for (const Interface& entry : interfaces_) {
    if (entry.guid == guid) handles.push_back(entry.handle);
  }
  return handles;
}

bool Handles::Exists(EFI_HANDLE handle) const {
  return std::ranges::find(interfaces_, handle, &Interface::handle) != interfaces_.end();
}

// Counts installations, so uninstalling does not lower it.
size_t Handles::TimesSignalled(const EFI_GUID& guid) const {
  return std::ranges::count(signalled, guid);
}

EFI_STATUS Handles::InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* guid,
                                             uint32_t type, const void* interface) {
  if (handle == nullptr || guid == nullptr || type != EFI_NATIVE_INTERFACE) {
    return EFI_INVALID_PARAMETER;
  }
  if (*handle == nullptr) {
    *handle = NewToken();
  } else if (!Exists(*handle) || Entry(*handle, *guid) != nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  // Growing the vector can move its entries, so a pointer from Entry must not be kept across an
  // installation.
  interfaces_.push_back({*handle, *guid, const_cast<void*>(interface)});
  if (interface == nullptr) signalled.push_back(*guid);
  // Comes last, because a notify function may run before Announce returns and must find the entry
  // and the caller's handle in place.
  Announce(*handle, *guid);
  return EFI_SUCCESS;
}

EFI_STATUS Handles::ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                               const void* old_interface,
                                               const void* new_interface) {
  if (guid == nullptr || !Exists(handle)) return EFI_INVALID_PARAMETER;
  Interface* entry = Entry(handle, *guid);
  if (entry == nullptr || entry->pointer != old_interface) return EFI_NOT_FOUND;
  // Changed in place, so the entry keeps its openers and its position. Announcing it again makes
  // watches that have already seen the handle see it once more.
  entry->pointer = const_cast<void*>(new_interface);
  Announce(handle, *guid);
  return EFI_SUCCESS;
}

EFI_STATUS Handles::UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                               const void* interface) {
  if (guid == nullptr || !Exists(handle)) return EFI_INVALID_PARAMETER;
  const Interface* entry = Entry(handle, *guid);
  if (entry == nullptr || entry->pointer != interface) return EFI_NOT_FOUND;
  // Only opens by driver or exclusive ones hold the interface; openers with other attributes are
  // dropped together with the entry.
  for (const auto& opener : entry->openers) {
    if ((opener.Attributes & kOwningOpen) != 0) return EFI_ACCESS_DENIED;
  }
  interfaces_.erase(interfaces_.begin() + (entry - interfaces_.data()));
  // A watch must not offer a handle that no longer has the protocol. `entry` is stale after the
  // erase, so the loop goes by `guid`.
  for (auto& [key, watch] : watches_) {
    if (watch.guid == *guid) std::erase(watch.unseen, handle);
  }
  return EFI_SUCCESS;
}

// An unknown handle is EFI_INVALID_PARAMETER; a known one without the protocol is EFI_UNSUPPORTED,
// and `*interface` becomes null.
EFI_STATUS Handles::HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface) {
  if (guid == nullptr || interface == nullptr || !Exists(handle)) return EFI_INVALID_PARAMETER;
  const Interface* entry = Entry(handle, *guid);
  *interface = entry == nullptr ? nullptr : entry->pointer;
  return entry == nullptr ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

// As on real firmware, a new registration has yet to see the interfaces that are already there.
EFI_STATUS Handles::RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event,
                                           void** registration) {
  if (guid == nullptr || event == nullptr || registration == nullptr) return EFI_INVALID_PARAMETER;
  // These handles are queued without signalling the event, so the caller has to ask for them with
  // the registration.
  const std::vector<EFI_HANDLE> present = With(*guid);
  *registration = NewToken();
  watches_[*registration] = {*guid, event, {present.begin(), present.end()}};
  return EFI_SUCCESS;
}

EFI_STATUS Handles::LocateHandle(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid,
                                 const void* key, size_t* size, EFI_HANDLE* buffer) {
  const std::vector<EFI_HANDLE> handles = Search(search, guid, key);
  if (handles.empty()) return EFI_NOT_FOUND;
  // A failure returns here with the queue untouched, so a caller who comes back with a larger
  // buffer gets the same handle.
  TRY(CopyOut(ElementBytes(handles), size, buffer));
  if (search == ByRegisterNotify) watches_.at(key).unseen.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS Handles::LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid,
                                       const void* key, size_t* count, EFI_HANDLE** buffer) {
  if (count == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  const std::vector<EFI_HANDLE> handles = Search(search, guid, key);
  *count = handles.size();
  *buffer = nullptr;
  if (handles.empty()) return EFI_NOT_FOUND;
  *buffer = CopyToPool(handles);
  if (search == ByRegisterNotify) watches_.at(key).unseen.pop_front();
  return EFI_SUCCESS;
}

// With a registration, each success uses up one queued handle: if A and B are queued, the first
// call gives A's interface, the second B's, and the third EFI_NOT_FOUND.
EFI_STATUS Handles::LocateProtocol(const EFI_GUID* guid, const void* registration,
                                   void** interface) {
  if (guid == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  *interface = nullptr;
  const std::vector<EFI_HANDLE> handles =
      Search(registration == nullptr ? ByProtocol : ByRegisterNotify, guid, registration);
  if (handles.empty()) return EFI_NOT_FOUND;
  if (registration != nullptr) watches_.at(registration).unseen.pop_front();
  *interface = Find(*guid, handles.front());
  return EFI_SUCCESS;
}

// Finds the handle whose device path is the longest leading part of `*path`, then moves `*path`
// past it. If 30 bytes of nodes are wanted and handles match with 12 and 22, the second is chosen
// and 8 bytes remain.
EFI_STATUS Handles::LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                                     EFI_HANDLE* device) {
  if (guid == nullptr || path == nullptr || *path == nullptr || device == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  const ByteView wanted = NodesOf(*path);
  // Empty means no match yet, which differs from 0, the match of a path without nodes.
  std::optional<size_t> longest;
  for (EFI_HANDLE handle : With(*guid)) {
    const auto* own = Find<EFI_DEVICE_PATH_PROTOCOL>(handle);
    if (own == nullptr) continue;
    const ByteView nodes = NodesOf(own);
    // The size is compared first, as `first` may not reach beyond `wanted`.
    if (nodes.size() > wanted.size() || !SameBytes(nodes, wanted.first(nodes.size()))) continue;
    // Between equal paths the handle installed first wins.
    if (longest && nodes.size() <= *longest) continue;
    longest = nodes.size();
    *device = handle;
  }
  if (!longest) return EFI_NOT_FOUND;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(wanted.data() + *longest);
  return EFI_SUCCESS;
}

EFI_STATUS Handles::OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface,
                                 EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes) {
  void* pointer = nullptr;
  TRY(HandleProtocol(handle, guid, &pointer));
  // A test needs no `interface` and leaves no record.
  if (attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL) return EFI_SUCCESS;
  const bool owning = (attributes & kOwningOpen) != 0;
  if (interface == nullptr || (owning && !Exists(agent))) return EFI_INVALID_PARAMETER;
  *interface = pointer;
  auto& openers = Entry(handle, *guid)->openers;
  for (auto& opener : openers) {
    const bool same = opener.AgentHandle == agent && opener.ControllerHandle == controller &&
                      opener.Attributes == attributes;
    // Once agent A has it open by driver, the same open again gives EFI_ALREADY_STARTED and agent
    // B's gives EFI_ACCESS_DENIED. An open by B that is neither by driver nor exclusive passes and
    // is recorded beside A's.
    if (owning && (opener.Attributes & kOwningOpen) != 0) {
      return same ? EFI_ALREADY_STARTED : EFI_ACCESS_DENIED;
    }
    if (same) {
      ++opener.OpenCount;
      return EFI_SUCCESS;
    }
  }
  // A null agent gets the interface but is not recorded, so there is nothing to close.
  if (agent != nullptr) openers.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS Handles::CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent,
                                  EFI_HANDLE controller) {
  if (guid == nullptr || !Exists(handle) || !Exists(agent)) return EFI_INVALID_PARAMETER;
  Interface* entry = Entry(handle, *guid);
  if (entry == nullptr) return EFI_NOT_FOUND;
  // Attributes and OpenCount play no part: one close ends all opens by this agent for this
  // controller.
  const size_t closed = std::erase_if(entry->openers, [&](const auto& opener) {
    return opener.AgentHandle == agent && opener.ControllerHandle == controller;
  });
  return closed == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS Handles::OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                            EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries,
                                            size_t* count) {
  const Interface* entry = Entry(handle, *guid);
  if (entry == nullptr) return EFI_NOT_FOUND;
  *entries = CopyToPool(entry->openers);
  *count = entry->openers.size();
  return EFI_SUCCESS;
}

EFI_STATUS Handles::ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count) {
  if (guids == nullptr || count == nullptr || !Exists(handle)) return EFI_INVALID_PARAMETER;
  std::vector<EFI_GUID*> found;
  for (const Interface& entry : interfaces_) {
    // The caller frees only the array, so the GUIDs it points to must live elsewhere. Copies in a
    // deque stay put, while those in `interfaces_` move as entries come and go.
    if (entry.handle == handle) found.push_back(&listed_guids_.emplace_back(entry.guid));
  }
  *guids = CopyToPool(found);
  *count = found.size();
  return EFI_SUCCESS;
}

EFI_STATUS Handles::ConnectController(EFI_HANDLE controller, const EFI_HANDLE* /*drivers*/,
                                      const EFI_DEVICE_PATH_PROTOCOL* /*remaining*/,
                                      bool /*recursive*/) {
  if (!Exists(controller)) return EFI_INVALID_PARAMETER;
  // The hook alone decides; the drivers, the remaining path and the recursion flag are ignored.
  return on_connect ? on_connect(controller) : EFI_NOT_FOUND;
}

EFI_STATUS Handles::DisconnectController(EFI_HANDLE controller, EFI_HANDLE /*driver*/,
                                         EFI_HANDLE /*child*/) {
  if (!Exists(controller)) return EFI_INVALID_PARAMETER;
  return on_disconnect ? on_disconnect(controller) : EFI_SUCCESS;
}

Handles::Interface* Handles::Entry(EFI_HANDLE handle, const EFI_GUID& guid) {
  for (Interface& entry : interfaces_) {
    if (entry.handle == handle && entry.guid == guid) return &entry;
  }
  return nullptr;
}

void Handles::Announce(EFI_HANDLE handle, const EFI_GUID& guid) {
  Events& events = Firmware::Get().events();
  // Watches whose event has been closed go first, so that the loop below signals only open events.
  std::erase_if(watches_, [&](const auto& watch) { return !events.IsOpen(watch.second.event); });
  // Holds back notify functions while the loop walks `watches_`, which they could change by
  // registering or installing. They run when the level is restored. The maximum is taken because
  // RaiseTPL may not lower the level.
  const EFI_TPL tpl = events.RaiseTPL(std::max(events.tpl(), TPL_NOTIFY));
  for (auto& [key, watch] : watches_) {
    if (watch.guid != guid) continue;
    // Keeps a handle in the queue at most once, as the newest: with A and B queued, reinstalling
    // on A gives B, A.
    std::erase(watch.unseen, handle);
    watch.unseen.push_back(handle);
    events.SignalEvent(watch.event);
  }
  events.RestoreTPL(tpl);
}

std::vector<EFI_HANDLE> Handles::Search(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid,
                                        const void* key) const {
  if (search == ByProtocol) return With(*guid);
  if (search == ByRegisterNotify) {
    const auto watch = watches_.find(key);
    if (watch == watches_.end() || watch->second.unseen.empty()) return {};
    // One handle per call, the oldest unseen. It stays queued until the caller pops it.
    return {watch->second.unseen.front()};
  }
  // Any other search type lists all handles, each once however many protocols it has.
  std::vector<EFI_HANDLE> handles;
  for (const Interface& entry : interfaces_) {
    if (std::ranges::count(handles, entry.handle) == 0) handles.push_back(entry.handle);
  }
  return handles;
}

}  // namespace vorq::fake
