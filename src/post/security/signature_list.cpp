#include "post/security/signature_list.h"

#include <algorithm>

#include "uefi/abi/signature_list.h"

namespace vorq::post {
namespace {

constexpr size_t kMaxSize = 0x20000;
constexpr size_t kOwnerSize = sizeof(EFI_GUID);
constexpr size_t kMinListSize = sizeof(EFI_SIGNATURE_LIST) + kOwnerSize + 1;
constexpr size_t kDigestSize = 32;
constexpr size_t kMinCertificateListSize = sizeof(EFI_SIGNATURE_LIST) + kOwnerSize + kDigestSize;

constexpr EFI_GUID kAcceptedTypes[] = {
    EFI_CERT_X509_SHA256_GUID,    EFI_CERT_X509_SHA384_GUID,  EFI_CERT_X509_SHA512_GUID,
    EFI_CERT_SHA256_GUID,         EFI_CERT_X509_GUID,         EFI_CERT_RSA2048_GUID,
    EFI_CERT_RSA2048_SHA256_GUID, EFI_CERT_RSA2048_SHA1_GUID, EFI_CERT_EXTERNAL_MANAGEMENT_GUID,
};

struct List {
  EFI_SIGNATURE_LIST header;
  size_t offset;
  ByteView signatures;
};

bool IsAcceptable(const EFI_SIGNATURE_LIST& header) {
  return std::ranges::count(kAcceptedTypes, header.SignatureType) != 0 &&
         header.SignatureListSize >= kMinListSize && header.SignatureHeaderSize == 0 &&
         header.SignatureSize != 0;
}

// Never empty. A list that is cut off ends the value.
Result<std::vector<List>> ParseLists(ByteView value) {
  if (value.size() > kMaxSize) return EFI_SECURITY_VIOLATION;
  std::vector<List> lists;
  for (size_t offset = 0; offset < value.size();) {
    const auto header = ReadAt<EFI_SIGNATURE_LIST>(value, offset);
    if (!header) return EFI_SECURITY_VIOLATION;
    const Result<ByteView> whole = Slice(value, offset, header->SignatureListSize);
    if (!whole) break;
    if (!IsAcceptable(*header)) return EFI_SECURITY_VIOLATION;
    lists.push_back({*header, offset, whole->subspan(sizeof(EFI_SIGNATURE_LIST))});
    offset += whole->size();
  }
  if (lists.empty()) return EFI_SECURITY_VIOLATION;
  return lists;
}

}  // namespace

Result<size_t> CountSignatureListEntries(ByteView value) {
  size_t count = 0;
  for (const List& list : TRY(ParseLists(value))) {
    count += AlignUp(list.signatures.size(), list.header.SignatureSize) / list.header.SignatureSize;
  }
  return count;
}

bool ContainsSignatureLists(ByteView value, ByteView lists) {
  return std::ranges::any_of(ParseLists(value).ValueOr({}), [&](const List& list) {
    const Result<ByteView> candidate = Slice(value, list.offset, lists.size());
    return candidate && SameBytes(*candidate, lists);
  });
}

Result<std::vector<ByteView>> GetLeadingCertificates(ByteView value) {
  std::vector<ByteView> certificates;
  for (const auto& [header, offset, signatures] : TRY(ParseLists(value))) {
    if (header.SignatureListSize < kMinCertificateListSize) break;
    if (header.SignatureType != EFI_CERT_RSA2048_GUID &&
        header.SignatureType != EFI_CERT_X509_GUID) {
      continue;
    }
    if (header.SignatureSize < kOwnerSize || header.SignatureSize > signatures.size()) {
      return EFI_SECURITY_VIOLATION;
    }
    certificates.push_back(signatures.first(header.SignatureSize).subspan(kOwnerSize));
  }
  return certificates;
}

}  // namespace vorq::post
