// The five interfaces of the network update, and the record that tells the platform's IP stack
// about a PPPoE session.
#pragma once

#include "uefi/abi/ip4.h"

namespace vorq {

namespace net {
// Callers only pass these back. Each is valid until the next of its kind is made.
class DnsContext;
class HttpContext;
class PppoeService;
}  // namespace net

// A DNS answer that does not match the query or names no address. It is a warning, not an error,
// and leaves no address for HTTPConnect, which then fails with EFI_NO_MAPPING.
inline constexpr auto kDnsAnswerUnusable = static_cast<EFI_STATUS>(1);
// A request could not be sent, or the response was not the file.
inline constexpr auto kHttpFailure = static_cast<EFI_STATUS>(~uint64_t{0});

struct CableIpConfig {
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;  // From Start: a pool block that the caller frees.
};
static_assert(sizeof(CableIpConfig) == 24);

struct PppoeConfig {
  // PAP sends each length in one byte.
  static constexpr size_t kLongestLogin = 255;

  char Login_Name[kLongestLogin + 1];
  char Login_Password[kLongestLogin + 1];
  // Own address, primary and secondary DNS server. The two servers are proposed to the peer.
  EFI_IPv4_ADDRESS WantedAddresses[3];
};

// Each DeviceHandle lists the cards that the interface can use, in a pool block of the caller's.
struct VorqCableProtocol {
  static constexpr EFI_GUID kGuid = "AD5308BB-8507-4A42-A917-45370EDBCFFB"_guid;

  EFI_HANDLE ImageHandle;
  EFI_STATUS (*DeviceHandle)(VorqCableProtocol* self, size_t* count, EFI_HANDLE** cards);
  EFI_STATUS (*Start)(VorqCableProtocol* self, EFI_HANDLE card, CableIpConfig* config);
  EFI_STATUS (*Stop)(VorqCableProtocol* self);
};
static_assert(sizeof(VorqCableProtocol) == 32);

struct VorqPppoeProtocol {
  static constexpr EFI_GUID kGuid = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  EFI_STATUS (*DeviceHandle)(VorqPppoeProtocol* self, size_t* count, EFI_HANDLE** cards);
  EFI_STATUS (*PPPOEInit)
  (VorqPppoeProtocol* self, EFI_HANDLE card, net::PppoeService** service, PppoeConfig* config);
  EFI_STATUS (*Discovery)(VorqPppoeProtocol* self, net::PppoeService* service);
  EFI_STATUS (*Session)
  (VorqPppoeProtocol* self, net::PppoeService* service, EFI_IPv4_ADDRESS* local_address,
   EFI_IPv4_ADDRESS* primary_dns);
  EFI_STATUS (*Stop)(VorqPppoeProtocol* self, net::PppoeService* service);
};
static_assert(sizeof(VorqPppoeProtocol) == 56);

// It asks the server, and from the address, that the update's own bring-up chose last.
struct VorqDnsProtocol {
  static constexpr EFI_GUID kGuid = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  EFI_STATUS (*DNSDeviceHandle)(VorqDnsProtocol* self, size_t* count, EFI_HANDLE** cards);
  EFI_STATUS (*DNSInit)
  (VorqDnsProtocol* self, net::DnsContext** context, const EFI_IPv4_ADDRESS* subnet_mask);
  EFI_STATUS (*DNSConnect)
  (VorqDnsProtocol* self, EFI_HANDLE card, const CableIpConfig* config, net::DnsContext* context);
  EFI_STATUS (*GetIPbyName)(VorqDnsProtocol* self, net::DnsContext* context, const char* host);
  EFI_STATUS (*GetIdxIPbyName)(VorqDnsProtocol* self, net::DnsContext* context);
};
static_assert(sizeof(VorqDnsProtocol) == 56);

// It connects to the address that DNS resolved last.
struct VorqHttpProtocol {
  static constexpr EFI_GUID kGuid = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  net::HttpContext* HttpContext;  // Set while the update is connected.
  EFI_STATUS (*DeviceHandle)(VorqHttpProtocol* self, size_t* count, EFI_HANDLE** cards);
  EFI_STATUS (*TextToIPv4)(const char16_t* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS (*HTTPInit)
  (VorqHttpProtocol* self, net::HttpContext** context, const EFI_IPv4_ADDRESS* local_address,
   const EFI_IPv4_ADDRESS* subnet_mask);
  EFI_STATUS (*HTTPConnect)
  (VorqHttpProtocol* self, EFI_HANDLE card, const CableIpConfig* config, net::HttpContext* context);
  EFI_STATUS (*GetIdx)
  (VorqHttpProtocol* self, net::HttpContext* context, const char* host, const char* path);
  void* Reserved;
  EFI_STATUS (*HTTPDisconnect)(VorqHttpProtocol* self, net::HttpContext* context);
};
static_assert(sizeof(VorqHttpProtocol) == 80);

struct VorqDownloadProtocol {
  static constexpr EFI_GUID kGuid = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;

  net::HttpContext* HttpContext;  // Set while the update is connected.
  // The image is given only with `unzip`, and belongs to the context.
  EFI_STATUS (*Download_File)
  (VorqDownloadProtocol* self, const char* host, const char* path, bool unzip, bool copy_to_usb,
   const void** image, uint64_t* image_size);
  EFI_STATUS (*GetProgress)(VorqDownloadProtocol* self, uint64_t* total, uint64_t* received);
  const char16_t* BackupFileName;  // What the copies on USB drives are called.
};
static_assert(sizeof(VorqDownloadProtocol) == 32);

// While Connected is 1, the platform sends each IP packet in a frame with this header.
struct VorqPppoeData {
  static constexpr EFI_GUID kGuid = "A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"_guid;

  uint8_t Connected;
  std::array<uint8_t, 6> ClientAddress;
  std::array<uint8_t, 6> ServerAddress;
  uint8_t Unused;
  uint16_t EtherType;
  uint8_t VersionType;
  uint8_t Code;
  uint16_t SessionId;  // The one field that lies in the byte order of the wire.
  uint16_t PppProtocol;
};
static_assert(sizeof(VorqPppoeData) == 22 && offsetof(VorqPppoeData, EtherType) == 14);

}  // namespace vorq
