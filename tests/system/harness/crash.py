"""Turns the firmware's dump of a processor exception into the name of the function at fault."""

import re
import struct
import subprocess

PE_HEADER_POINTER = 0x3C
ENTRY_POINT_OFFSET = 0x28


def describe(dump, build):
    found = re.search(r"IP\(0x(\w+)\).*ImageBase=(\w+), EntryPoint=(\w+)", dump)
    if not found:
        return dump
    address, base, entry = (int(number, 16) for number in found.groups())
    for symbols in build.rglob("*.symbols"):
        header = symbols.read_bytes()[:4096]
        (start,) = struct.unpack_from("<I", header, PE_HEADER_POINTER)
        entry_offset, _, link_base = struct.unpack_from("<IIQ", header, start + ENTRY_POINT_OFFSET)
        if entry_offset == entry - base:
            return f"{dump}in {symbols.stem}: {function_at(symbols, link_base + address - base)}"
    return dump


def function_at(symbols, address):
    listing = subprocess.check_output(["x86_64-w64-mingw32-nm", "-nC", symbols], text=True)
    functions = re.findall(r"^(\w+) [tT] ([^.].*)$", listing, re.MULTILINE)
    return next((name for start, name in reversed(functions) if int(start, 16) <= address), "?")
