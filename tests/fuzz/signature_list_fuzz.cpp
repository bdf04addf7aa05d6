// The Secure Boot key variables can be written by the operating system while no key is enrolled.
#include "post/security/signature_list.h"

#include "base/byte_writer.h"
#include "fuzz/fuzz.h"
#include "uefi/abi/signature_list.h"

namespace vorq::fuzz {

std::vector<Bytes> Seeds() {
  ByteWriter value;
  value.Write(EFI_SIGNATURE_LIST{EFI_CERT_X509_GUID, 108, 0, 80}).Zeros(80);
  value.Write(EFI_SIGNATURE_LIST{EFI_CERT_SHA256_GUID, 124, 0, 48}).Zeros(96);
  return {value.Take()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView value = {data, size};
  const bool valid = static_cast<bool>(post::CountSignatureListEntries(value));
  Require(post::ContainsSignatureLists(value, value) == valid, "a valid value contains itself");
  for (const ByteView certificate : post::GetLeadingCertificates(value).ValueOr({})) {
    Require(certificate.data() + certificate.size() <= data + size, "a certificate lies outside");
  }
  return 0;
}

}  // namespace vorq::fuzz
