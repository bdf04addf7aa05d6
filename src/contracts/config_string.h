// UEFI configuration strings, in which form owners and the browser exchange values:
//   GUID=...&NAME=...&PATH=...&OFFSET=10&WIDTH=2&VALUE=1234   a block of a buffer store
//   GUID=...&NAME=...&PATH=...&Speed=02                       a value of a name/value store
#pragma once

#include <optional>

#include "base/bytes.h"
#include "base/guid.h"
#include "base/text.h"

namespace vorq {

// The leading hex digits as a little-endian number: "abc" gives BC 0A.
Bytes HexTextToBufferReversed(StringView text);
// The leading hex digits as UTF-16 units of four digits each.
Bytes HexTextToBuffer(StringView text);

// Upper case, the last byte first.
String BufferToHexTextReversed(ByteView bytes);
// A name/value store's value: a number of up to eight bytes, else a text in four digits a unit.
String ValueToHexText(ByteView value);
// Lower case, four digits a unit.
String NameToHexText(StringView name);
// Lower case, the first byte first.
String BytesToHexTextReversedLower(ByteView bytes);

// The inverse of ValueToHexText, cut or padded with zeros to exactly `width` bytes.
Result<Bytes> DecodeConfigValueSized(StringView text, size_t width);
// The same for a block, which is always a number.
Result<Bytes> DecodeConfigValue(StringView text, size_t width);

String BuildConfigHeader(const EFI_GUID& guid, StringView name, ByteView device_path);
String AppendOffsetWidth(StringView header, size_t offset, size_t width);

enum class ConfigStyle : uint8_t { Block, NameValue };

// EFI_NOT_FOUND unless the response holds the keys of its style in their order.
EFI_STATUS ValidateConfigString(StringView response, ConfigStyle style);

// What follows the header and its "&"; empty when nothing does.
StringView ConfigBody(StringView text);
// The value of the first element of the body that has this name.
std::optional<StringView> FindConfigValue(StringView text, StringView name);

// Writes every block of the text into `variable` at its offset. A block that is malformed or does
// not lie inside gives an error, and earlier blocks stay written.
EFI_STATUS ConfigToBlockForVariable(MutableByteView variable, StringView text);

// Turns a response into the request for the same blocks.
String StripConfigValues(StringView text);

}  // namespace vorq
