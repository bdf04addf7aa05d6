#!/usr/bin/python3
"""Packs a firmware volume from a manifest.

The manifest names each file, then its sections, in the order in which drivers are started:

    driver NAME GUID
      pe32 PATH
      freeform PATH       (data that starts with its subtype GUID)
    data NAME GUID
      raw PATH
"""

import argparse
import lzma
import struct
from dataclasses import dataclass, field
from pathlib import Path
from uuid import UUID

from build_tool import InputError, Place, run

FILE_TYPES = {"data": 0x02, "driver": 0x07, "application": 0x09}
FILE_TYPE_RAW = 0x01
FILE_TYPE_VOLUME = 0x0B
FILE_TYPE_PAD = 0xF0
SECTION_TYPES = {"pe32": 0x10, "freeform": 0x18, "raw": 0x19}
SECTION_GUID_DEFINED = 0x02
SECTION_USER_INTERFACE = 0x15
SECTION_VOLUME = 0x17

FILE_SYSTEM_2 = UUID("8c8ce578-8a3d-4f1c-9935-896185c32dd3")
LZMA_SECTION = UUID("ee4e5898-3914-4259-9d6e-dc7bd79403cf")
COMPRESSED_VOLUME_FILE = UUID("5b0a1c57-6f0e-4d53-9a41-7c2de3b8f6a2")
# Image tools expect a volume to end with this file. The processor never starts in ours.
VOLUME_TOP_FILE = UUID("1ba0062e-c779-4582-8566-336ae8f78f09")
RESET_VECTOR_AREA_SIZE = 64

BLOCK_SIZE = 4096
VOLUME_HEADER_SIZE = 72
FILE_HEADER_SIZE = 24
LARGEST_SIZE = 0xFFFFFE  # Files and sections have 24-bit sizes.
ERASED = b"\xff"
# Readable, memory-mapped, erased to ones, aligned to 8 bytes.
VOLUME_ATTRIBUTES = 0x00030C06
VOLUME_REVISION = 2
NO_DATA_CHECKSUM = 0xAA
STATE_DATA_VALID = 0xF8
PROCESSING_REQUIRED = 0x01


@dataclass
class Section:
    type: int
    data: bytes

    def pack(self):
        return size_24(4 + len(self.data)) + bytes([self.type]) + self.data


@dataclass
class File:
    name: str
    guid: UUID
    type: int
    sections: list = field(default_factory=list)

    def pack(self):
        label = Section(SECTION_USER_INTERFACE, (self.name + "\0").encode("utf-16-le"))
        body = b""
        for section in [*self.sections, label]:
            body = pad(body, 4, b"\0") + section.pack()
        return self.pack_data(body)

    def pack_data(self, body):
        tail = bytes([self.type, 0]) + size_24(FILE_HEADER_SIZE + len(body))
        checksum = -sum(self.guid.bytes_le + tail) & 0xFF
        checks = bytes([checksum, NO_DATA_CHECKSUM])
        return self.guid.bytes_le + checks + tail + bytes([STATE_DATA_VALID]) + body


def size_24(size):
    if size > LARGEST_SIZE:
        raise ValueError(f"{size} bytes do not fit one firmware file")
    return size.to_bytes(3, "little")


def pad(data, multiple, filler):
    return data + filler * (-len(data) % multiple)


def volume_header(length, checksum):
    return struct.pack(
        "<16x16sQ4sIHHHxBII8x",
        *(FILE_SYSTEM_2.bytes_le, length, b"_FVH", VOLUME_ATTRIBUTES, VOLUME_HEADER_SIZE),
        *(checksum, 0, VOLUME_REVISION, length // BLOCK_SIZE, BLOCK_SIZE),
    )


def pack_volume(files):
    body = b"".join(pad(file.pack(), 8, ERASED) for file in files)
    top = File("", VOLUME_TOP_FILE, FILE_TYPE_RAW).pack_data(ERASED * RESET_VECTOR_AREA_SIZE)
    gap = -(VOLUME_HEADER_SIZE + len(body) + FILE_HEADER_SIZE + len(top)) % BLOCK_SIZE
    body += File("", UUID(bytes=ERASED * 16), FILE_TYPE_PAD).pack_data(ERASED * gap) + top
    length = VOLUME_HEADER_SIZE + len(body)
    words = struct.iter_unpack("<H", volume_header(length, 0))
    checksum = -sum(word for word, in words) & 0xFFFF
    return volume_header(length, checksum) + body


def compress_volume(volume):
    """A volume whose only file holds `volume`, compressed with LZMA."""
    # Only the outer volume has a top file.
    top_size = FILE_HEADER_SIZE + RESET_VECTOR_AREA_SIZE
    volume = volume[:-top_size] + ERASED * top_size
    # The empty section ahead puts the inner volume on a multiple of 8 bytes.
    plain = Section(SECTION_TYPES["raw"], b"").pack() + Section(SECTION_VOLUME, volume).pack()
    stream = lzma.compress(plain, lzma.FORMAT_ALONE, preset=1)
    # Firmware sizes its buffer from the header, where the compressor left "unknown".
    stream = stream[:5] + struct.pack("<Q", len(plain)) + stream[13:]
    header = struct.pack("<16sHH", LZMA_SECTION.bytes_le, 24, PROCESSING_REQUIRED)
    section = Section(SECTION_GUID_DEFINED, header + stream)
    return pack_volume([File("Compressed", COMPRESSED_VOLUME_FILE, FILE_TYPE_VOLUME, [section])])


def parse_line(line, files):
    kind, _, rest = line.partition(" ")
    if kind in FILE_TYPES:
        name, guid = rest.split()
        if any(file.guid == UUID(guid) for file in files):
            raise ValueError(f"{guid} names two files")
        files.append(File(name, UUID(guid), FILE_TYPES[kind]))
    elif kind not in SECTION_TYPES:
        raise ValueError(f"'{kind}' is no kind of file or section")
    elif not files:
        raise ValueError("a section must follow a file")
    else:
        files[-1].sections.append(Section(SECTION_TYPES[kind], Path(rest).read_bytes()))


def read_manifest(path):
    files = []
    for number, line in enumerate(Path(path).read_text().splitlines(), start=1):
        try:
            if line.strip():
                parse_line(line.strip(), files)
        except (ValueError, OSError) as error:
            raise InputError(Place(path, number), str(error)) from None
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("manifest", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--lzma", action="store_true", help="compress the volume")
    arguments = parser.parse_args()
    volume = pack_volume(read_manifest(arguments.manifest))
    arguments.output.write_bytes(compress_volume(volume) if arguments.lzma else volume)


if __name__ == "__main__":
    run(main)
