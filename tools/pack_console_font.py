#!/usr/bin/python3
"""Packs the text console's missing glyphs into an HII package list with one simple font.

pack_console_font.py OUT TEXT...

It holds the Cyrillic alphabet and every character beyond Latin-1 that the texts use, from Unifont.
"""

import struct
import sys
import uuid
from pathlib import Path

import hii_strings
from build_tool import write_if_changed

GLYPH_SOURCE = Path("/usr/share/unifont/unifont.hex")
PACKAGE_LIST_GUID = uuid.UUID("3C8E51A7-64D2-4B9F-A013-E75F28C6D49B")
PACKAGE_SIMPLE_FONTS = 0x07
GLYPH_WIDE = 0x02

CYRILLIC = range(0x400, 0x460)
BEYOND_LATIN_1 = range(0x100, 0x10000)
SOURCE_ROWS = 16


def cell(rows: bytes) -> bytes:
    """Sets 16 rows into the console's 19, on the baseline of its Latin letters."""
    return bytes(1) + rows + bytes(2)


def read_glyphs(wanted: set[int]) -> dict[int, bytes]:
    lines = (line.split(":") for line in GLYPH_SOURCE.read_text().splitlines())
    return {int(code, 16): bytes.fromhex(rows) for code, rows in lines if int(code, 16) in wanted}


def simple_font(glyphs: dict[int, bytes]) -> bytes:
    narrow, wide = [], []
    for code, rows in sorted(glyphs.items()):
        if len(rows) == SOURCE_ROWS:
            narrow.append(struct.pack("<HB19s", code, 0, cell(rows)))
        else:
            halves = cell(rows[0::2]), cell(rows[1::2])
            wide.append(struct.pack("<HB19s19s3x", code, GLYPH_WIDE, *halves))
    body = struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide)
    return hii_strings.package(PACKAGE_SIMPLE_FONTS, body)


def main():
    output, *texts = map(Path, sys.argv[1:])
    used = {ord(character) for text in texts for character in text.read_text(encoding="utf-8")}
    glyphs = read_glyphs({code for code in used if code in BEYOND_LATIN_1}.union(CYRILLIC))
    write_if_changed(output, hii_strings.package_list(PACKAGE_LIST_GUID, [simple_font(glyphs)]))


if __name__ == "__main__":
    main()
