// The handle database: protocols, who has them open, and notifications of new ones.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "base/text.h"
#include "uefi/abi/device_path.h"
#include "uefi/abi/system_table.h"

namespace vorq::fake {

class Handles {
 public:
  // Installs an interface, on a new handle unless one is given.
  EFI_HANDLE Install(const EFI_GUID& guid, const void* interface, EFI_HANDLE handle = nullptr);
  template <typename Protocol>
  EFI_HANDLE Install(Protocol& protocol, EFI_HANDLE handle = nullptr) {
    return Install(Protocol::kGuid, &protocol, handle);
  }
  // Installs a copy of `nodes`, with an end node added.
  EFI_HANDLE InstallPath(ByteView nodes, EFI_HANDLE handle = nullptr);
  // Takes a protocol off every handle, or every protocol off a handle.
  void Remove(const EFI_GUID& guid);
  void Remove(EFI_HANDLE handle);

  // The interface on a handle, or the first anywhere; null if there is none.
  void* Find(const EFI_GUID& guid, EFI_HANDLE handle = nullptr) const;
  template <typename Protocol>
  Protocol* Find(EFI_HANDLE handle = nullptr) const {
    return static_cast<Protocol*>(Find(Protocol::kGuid, handle));
  }
  std::vector<EFI_HANDLE> With(const EFI_GUID& guid) const;
  bool Exists(EFI_HANDLE handle) const;
  size_t interfaces() const { return interfaces_.size(); }

  // The GUIDs that were installed with a null interface, which is how drivers signal, in order.
  std::vector<EFI_GUID> signalled;
  size_t TimesSignalled(const EFI_GUID& guid) const;

  // What ConnectController and DisconnectController do. Unset, there is no driver to start or stop.
  std::function<EFI_STATUS(EFI_HANDLE)> on_connect;
  std::function<EFI_STATUS(EFI_HANDLE)> on_disconnect;

  EFI_STATUS InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* guid, uint32_t type,
                                      const void* interface);
  EFI_STATUS ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                        const void* old_interface, const void* new_interface);
  EFI_STATUS UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                        const void* interface);
  EFI_STATUS HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface);
  EFI_STATUS RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event, void** registration);
  EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid, const void* key,
                          size_t* size, EFI_HANDLE* buffer);
  EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid,
                                const void* key, size_t* count, EFI_HANDLE** buffer);
  EFI_STATUS LocateProtocol(const EFI_GUID* guid, const void* registration, void** interface);
  EFI_STATUS LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                              EFI_HANDLE* device);
  EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface,
                          EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent,
                           EFI_HANDLE controller);
  EFI_STATUS OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                     EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count);
  EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count);
  EFI_STATUS ConnectController(EFI_HANDLE controller, const EFI_HANDLE* drivers,
                               const EFI_DEVICE_PATH_PROTOCOL* remaining, bool recursive);
  EFI_STATUS DisconnectController(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child);

 private:
  struct Interface {
    EFI_HANDLE handle;
    EFI_GUID guid;
    void* pointer;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> openers;
  };
  struct Watch {
    EFI_GUID guid;
    EFI_EVENT event;
    std::deque<EFI_HANDLE> unseen;
  };

  Interface* Entry(EFI_HANDLE handle, const EFI_GUID& guid);
  void Announce(EFI_HANDLE handle, const EFI_GUID& guid);
  std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid,
                                 const void* key) const;

  std::vector<Interface> interfaces_;
  std::map<const void*, Watch> watches_;
  std::deque<Bytes> paths_;
  std::deque<EFI_GUID> listed_guids_;
};

}  // namespace vorq::fake
