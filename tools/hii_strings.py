"""The binary form of HII string packages and package lists."""

import struct
import uuid

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF

BLOCK_END = 0x00
BLOCK_STRING_UCS2 = 0x14
BLOCK_SKIP2 = 0x21

LANGUAGE_NAME_ID = 1
STRING_HEADER_SIZE = 46  # Up to the language code.


def package(kind: int, body: bytes) -> bytes:
    return struct.pack("<I", kind << 24 | (4 + len(body))) + body


def string_package(language: str, texts: dict[int, str]) -> bytes:
    """One language's texts by id. Text 1 is the language's own name."""
    code = language.encode("ascii") + b"\0"
    header_size = STRING_HEADER_SIZE + len(code)
    body = struct.pack("<II32xH", header_size, header_size, LANGUAGE_NAME_ID) + code
    next_id = 1
    for string_id, text in sorted(texts.items()):
        if string_id > next_id:
            body += struct.pack("<BH", BLOCK_SKIP2, string_id - next_id)
        body += bytes([BLOCK_STRING_UCS2]) + (text + "\0").encode("utf-16-le")
        next_id = string_id + 1
    return package(PACKAGE_STRINGS, body + bytes([BLOCK_END]))


def string_packages(texts_by_language: dict[str, dict[int, str]]) -> list[bytes]:
    """A package for each language; the first stands in for the texts that another lacks.

    Firmware numbers a new string after the last one of a package, so all must end at the same id.
    """
    complete = next(iter(texts_by_language.values()))
    return [string_package(code, complete | texts) for code, texts in texts_by_language.items()]


def package_list(guid: uuid.UUID, packages: list[bytes]) -> bytes:
    body = b"".join(packages) + package(PACKAGE_END, b"")
    return guid.bytes_le + struct.pack("<I", 20 + len(body)) + body
