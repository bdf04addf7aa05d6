"""Packs the driver's string files into an HII package list and headers of named ids.

    pack_strings.py OUTPUT_FOLDER en-US.txt fr-FR.txt ...

The first file defines the strings, and the others translate them by name:

    [boot 0x400]                  a section: its header is boot.h, its free ids start at 0x400
    EnterSetup 83 "Enter Setup"   a string with a fixed id, decimal or hexadecimal
    NoDrive "No drive\\n"          a string that takes the section's next free id

A text may hold the escapes \\n, \\r, \\t, \\e, \\", \\\\ and \\uXXXX. A line that starts with # is a comment.
"""

import argparse
import itertools
import re
import uuid
from dataclasses import dataclass
from pathlib import Path

import hii_strings
from build_tool import InputError, Place, run, write_if_changed

PACKAGE_LIST_GUID = uuid.UUID("6F0C2B5E-41D7-4E8A-9C35-7A1D58E3B942")
NO_STRING = 0xFFFF

NUMBER = r"0x[0-9A-Fa-f]+|[1-9]\d*"
SECTION_LINE = re.compile(rf"\[([a-z_]+)(?: ({NUMBER}))?\]")
STRING_LINE = re.compile(rf'([A-Z]\w*)(?:\s+({NUMBER}))?\s+"((?:[^"\\]|\\.)*)"')
CONVERSION = re.compile(r"%0?\d*l?[sSacgGrdixXp]")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "e": "\x1b", '"': '"', "\\": "\\"}


@dataclass
class Entry:
    place: Place
    section: str
    name: str
    id: int | None
    text: str


def unescape(text: str, place: Place) -> str:
    def character(match):
        escape = match.group(1)
        if len(escape) > 1:
            return chr(int(escape[1:], 16))
        if escape not in ESCAPES:
            raise InputError(place, f"unknown escape \\{escape}")
        return ESCAPES[escape]

    return re.sub(r"\\(u[0-9A-Fa-f]{4}|.)", character, text)


def read(path: Path) -> tuple[dict[str, Entry], dict[str, int]]:
    """The file's strings by name, and the first free id of each section."""
    entries, sections, section = {}, {}, ""
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        place, line = Place(path, number), line.strip()
        if not line or line.startswith("#"):
            continue
        if match := SECTION_LINE.fullmatch(line):
            section = match[1]
            sections[section] = int(match[2] or "1", 0)
        elif match := STRING_LINE.fullmatch(line):
            name, fixed_id, text = match.groups()
            if not section:
                raise InputError(place, f"{name} is in no section")
            if name in entries:
                raise InputError(place, f"{name} is already at {entries[name].place}")
            string_id = int(fixed_id, 0) if fixed_id else None
            entries[name] = Entry(place, section, name, string_id, unescape(text, place))
        else:
            raise InputError(place, 'expected [section] or Name [id] "text"')
    return entries, sections


def assign_ids(entries: list[Entry], sections: dict[str, int]):
    owners = {}
    for entry in sorted(entries, key=lambda entry: entry.id is None):
        if entry.id is None:
            entry.id = next(i for i in itertools.count(sections[entry.section]) if i not in owners)
        if entry.id >= NO_STRING:
            raise InputError(entry.place, f"id {entry.id} is too large")
        if owner := owners.get(entry.id):
            raise InputError(entry.place, f"id {entry.id} is {owner.name}'s, at {owner.place}")
        owners[entry.id] = entry


def translation(path: Path, defined: dict[str, Entry]) -> dict[int, str]:
    texts = {}
    for entry in read(path)[0].values():
        if not (source := defined.get(entry.name)):
            raise InputError(entry.place, f"there is no string {entry.name}")
        if CONVERSION.findall(entry.text) != CONVERSION.findall(source.text):
            raise InputError(entry.place, f"the % conversions differ from {source.place}")
        texts[source.id] = entry.text
    return texts


def header(entries: list[Entry]) -> str:
    ids = "".join(f"inline constexpr StringId k{e.name} = {e.id:#x};\n" for e in entries)
    return (
        '// Generated from resources/strings.\n#pragma once\n\n#include "base/text.h"\n\n'
        f"namespace vorq::strings {{\n\n{ids}\n}}  // namespace vorq::strings\n"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("files", type=Path, nargs="+")
    arguments = parser.parse_args()

    defined, sections = read(arguments.files[0])
    assign_ids(list(defined.values()), sections)
    texts = {path.stem: translation(path, defined) for path in arguments.files}
    packages = hii_strings.package_list(PACKAGE_LIST_GUID, hii_strings.string_packages(texts))
    write_if_changed(arguments.output / "packages.bin", packages)
    for section in sections:
        entries = [entry for entry in defined.values() if entry.section == section]
        write_if_changed(arguments.output / f"{section}.h", header(entries))


if __name__ == "__main__":
    run(main)
