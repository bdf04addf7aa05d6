"""Writes the image of a default store: the value of "StdDefaults" and "MfgDefaults"."""

import struct

_DEFAULT_STORE_SIGNATURE = 0x5241564E  # Every record starts with it, little-endian.
_HEADER_SIZE = 10
_NO_NEWER_RECORD = b"\xff\xff\xff"
_IN_USE_WITH_ASCII_NAME = 0x82


def build_default_store(values):
    """`values` are (name, GUID, data). The GUID table grows downwards from the image's end."""
    guids = list(dict.fromkeys(guid for _, guid, _ in values))
    image = b""
    for name, guid, data in values:
        body = bytes([guids.index(guid)]) + name.encode("ascii") + b"\0" + data
        head = struct.pack("<IH", _DEFAULT_STORE_SIGNATURE, _HEADER_SIZE + len(body))
        image += head + _NO_NEWER_RECORD + bytes([_IN_USE_WITH_ASCII_NAME]) + body
    return image + b"".join(reversed(guids))
