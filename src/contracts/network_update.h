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

// A DNS answer that does not match the query or names no address. It is not an error.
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
  EFI_STATUS (*DeviceHandle)(VorqCableProtocol* This, size_t* Count, EFI_HANDLE** Cards);
  EFI_STATUS (*Start)(VorqCableProtocol* This, EFI_HANDLE Card, CableIpConfig* Config);
  EFI_STATUS (*Stop)(VorqCableProtocol* This);
};
static_assert(sizeof(VorqCableProtocol) == 32);

struct VorqPppoeProtocol {
  static constexpr EFI_GUID kGuid = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  EFI_STATUS (*DeviceHandle)(VorqPppoeProtocol* This, size_t* Count, EFI_HANDLE** Cards);
  EFI_STATUS (*PPPOEInit)
  (VorqPppoeProtocol* This, EFI_HANDLE Card, net::PppoeService** Service, PppoeConfig* Config);
  EFI_STATUS (*Discovery)(VorqPppoeProtocol* This, net::PppoeService* Service);
  EFI_STATUS (*Session)
  (VorqPppoeProtocol* This, net::PppoeService* Service, EFI_IPv4_ADDRESS* LocalAddress,
   EFI_IPv4_ADDRESS* PrimaryDns);
  EFI_STATUS (*Stop)(VorqPppoeProtocol* This, net::PppoeService* Service);
};
static_assert(sizeof(VorqPppoeProtocol) == 56);

// It asks the server, and from the address, that the update's own bring-up chose last.
struct VorqDnsProtocol {
  static constexpr EFI_GUID kGuid = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  EFI_STATUS (*DNSDeviceHandle)(VorqDnsProtocol* This, size_t* Count, EFI_HANDLE** Cards);
  EFI_STATUS (*DNSInit)
  (VorqDnsProtocol* This, net::DnsContext** Context, const EFI_IPv4_ADDRESS* SubnetMask);
  EFI_STATUS (*DNSConnect)
  (VorqDnsProtocol* This, EFI_HANDLE Card, const CableIpConfig* Config, net::DnsContext* Context);
  EFI_STATUS (*GetIPbyName)(VorqDnsProtocol* This, net::DnsContext* Context, const char* Host);
  EFI_STATUS (*GetIdxIPbyName)(VorqDnsProtocol* This, net::DnsContext* Context);
};
static_assert(sizeof(VorqDnsProtocol) == 56);

// It connects to the address that DNS resolved last.
struct VorqHttpProtocol {
  static constexpr EFI_GUID kGuid = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  net::HttpContext* HttpContext;  // Set while the update is connected.
  EFI_STATUS (*DeviceHandle)(VorqHttpProtocol* This, size_t* Count, EFI_HANDLE** Cards);
  EFI_STATUS (*TextToIPv4)(const char16_t* Text, EFI_IPv4_ADDRESS* Address);
  EFI_STATUS (*HTTPInit)
  (VorqHttpProtocol* This, net::HttpContext** Context, const EFI_IPv4_ADDRESS* LocalAddress,
   const EFI_IPv4_ADDRESS* SubnetMask);
  EFI_STATUS (*HTTPConnect)
  (VorqHttpProtocol* This, EFI_HANDLE Card, const CableIpConfig* Config, net::HttpContext* Context);
  EFI_STATUS (*GetIdx)
  (VorqHttpProtocol* This, net::HttpContext* Context, const char* Host, const char* Path);
  void* Reserved;
  EFI_STATUS (*HTTPDisconnect)(VorqHttpProtocol* This, net::HttpContext* Context);
};
static_assert(sizeof(VorqHttpProtocol) == 80);

struct VorqDownloadProtocol {
  static constexpr EFI_GUID kGuid = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;

  net::HttpContext* HttpContext;  // Set while the update is connected.
  // The image is given only with Unzip, and belongs to the context.
  EFI_STATUS (*Download_File)
  (VorqDownloadProtocol* This, const char* Host, const char* Path, bool Unzip, bool CopyToUsb,
   const void** Image, uint64_t* ImageSize);
  EFI_STATUS (*GetProgress)(VorqDownloadProtocol* This, uint64_t* Total, uint64_t* Received);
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
