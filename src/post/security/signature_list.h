// The signature lists in a Secure Boot key variable.
#pragma once

#include <vector>

#include "base/bytes.h"

namespace vorq::post {

// The number of signatures, or EFI_SECURITY_VIOLATION for a malformed value.
Result<size_t> CountSignatureListEntries(ByteView value);

// Whether `lists` stands in the value, beginning where one of its own lists does.
bool ContainsSignatureLists(ByteView value, ByteView lists);

// The first key or certificate of each RSA-2048 and X.509 list, without its owner.
Result<std::vector<ByteView>> GetLeadingCertificates(ByteView value);

}  // namespace vorq::post
