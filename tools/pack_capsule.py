#!/usr/bin/python3
"""Packs the firmware volume of a manifest into a signed capsule for the reference board.

reference_board/flash_driver/flash_driver.h describes the capsule.
"""

import argparse
import re
import struct
from pathlib import Path
from uuid import UUID

import pack_volume
import signing_key
from build_tool import run

CAPSULE_GUID = UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
PERSIST_ACROSS_RESET = 0x10000
# GUID, header size, flags, capsule size, image offset, model.
SIGNED_HEADER = struct.Struct("<16sIIIH2x32s192x")
IMAGE_OFFSET = SIGNED_HEADER.size + signing_key.KEY_BITS // 8
# See src/base/build_settings.cpp.
RELEASE_MARKER = b"$VORQ-RELEASE$\0\0"
RELEASE = re.compile(re.escape(RELEASE_MARKER) + rb"(..)\0(..)\0(.{10})\0")
SERVERS_MARKER = b"$VORQ-SERVERS$\0\0"
SERVER_FIELD_SIZES = (112, 112, 16)
SERVERS = re.compile(re.escape(SERVERS_MARKER) + b".{%d}" % sum(SERVER_FIELD_SIZES), re.DOTALL)
BUILD_SETTINGS = Path(__file__).resolve().parent.parent / "src/base/build_settings.h"


def board_model():
    return re.search(r'kBoardModel = "(.*)"', BUILD_SETTINGS.read_text())[1]


def stamp_release(files, version=None, date=None):
    """Gives the files' code another version, date or both, as if it had been compiled with them."""
    if (version and len(version) != 4) or (date and len(date) != 10):
        raise ValueError("a version has four characters, and a date ten")

    def stamped(found):
        digits = version.encode() if version else found[1] + found[2]
        day = date.encode() if date else found[3]
        return RELEASE_MARKER + b"\0".join([digits[:2], digits[2:], day, b""])

    stamp(files, RELEASE, stamped)


def stamp_servers(files, update_host, download_host, resolver):
    """The same for the servers that the network update turns to."""
    stamped = SERVERS_MARKER
    for text, size in zip((update_host, download_host, resolver), SERVER_FIELD_SIZES):
        if len(text.encode()) >= size:
            raise ValueError(f"{text} is longer than {size - 1} characters")
        stamped += text.encode().ljust(size, b"\0")
    stamp(files, SERVERS, lambda _: stamped)


def stamp(files, pattern, replace):
    for section in (section for file in files for section in file.sections):
        if section.type == pack_volume.SECTION_TYPES["pe32"]:
            section.data = pattern.sub(replace, section.data)


def pack_capsule(files, key, model, lzma=False):
    volume = pack_volume.pack_volume(files)
    if lzma:
        volume = pack_volume.compress_volume(volume)
    size = IMAGE_OFFSET + len(volume)
    header = SIGNED_HEADER.pack(
        CAPSULE_GUID.bytes_le,
        IMAGE_OFFSET,
        PERSIST_ACROSS_RESET,
        size,
        IMAGE_OFFSET,
        model.encode(),
    )
    return header + signing_key.sign(key, header + volume) + volume


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("manifest", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--key", type=Path, required=True, help="the private key, in PEM form")
    parser.add_argument("--version", help="four characters, in place of the compiled version")
    parser.add_argument("--date", help="MM/DD/YYYY, in place of the compiled date")
    parser.add_argument(
        "--servers",
        nargs=3,
        metavar=("UPDATE_HOST", "DOWNLOAD_HOST", "RESOLVER"),
        help="in place of the compiled update servers",
    )
    parser.add_argument("--lzma", action="store_true", help="compress the volume")
    arguments = parser.parse_args()
    files = pack_volume.read_manifest(arguments.manifest)
    try:
        stamp_release(files, arguments.version, arguments.date)
        if arguments.servers:
            stamp_servers(files, *arguments.servers)
    except ValueError as error:
        parser.error(str(error))
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    arguments.output.write_bytes(pack_capsule(files, arguments.key, board_model(), arguments.lzma))


if __name__ == "__main__":
    run(main)
