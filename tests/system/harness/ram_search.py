"""Searches a copy of the guest's memory for a secret, in each form that code could leave it in."""

import re
from dataclasses import dataclass

# A character of a secret kept in an array of records, one character to each record.
STRIDES = range(4, 33)

# The stock keyboard driver keeps the keys that it has read in a ring of 12-byte key records,
# which only it can wipe: a 16-bit scan code (0 for a character), the 16-bit character, a 32-bit
# shift state (its valid bit and modifier bits), an 8-bit toggle state (its valid bit, "exposed" and
# the three lock bits), and three spare bytes that it leaves as they were.
KEY_RECORD_SIZE = 12
KEY_CHARACTER_OFFSET = 2
SHIFT_STATE_VALID = 0x80000000
SHIFT_STATE_MODIFIERS = 0x3FF
TOGGLE_STATE_VALID = 0x80
TOGGLE_STATE_BITS = 0xC7

# The stock firmware's managed network driver copies each frame that it sends into a transmit
# buffer of its own, which it keeps for a later frame and never wipes, so that only it could: a pool
# block tagged "MTBW", 37 bytes of its own bookkeeping after the tag (two list links and a flag),
# and then the whole frame.
TRANSMIT_BUFFER_TAG = b"MTBW"
TRANSMIT_FRAME_OFFSET = 41
PPPOE_ETHER_TYPES = (b"\x88\x63", b"\x88\x64")
PPPOE_LENGTH_OFFSET = 18
PPPOE_HEADERS_SIZE = 20  # Of Ethernet and of PPPoE.
LONGEST_FRAME = 1514


@dataclass(frozen=True)
class Trace:
    form: str  # "UTF-16" or "ASCII", "upper case" after it, or "every Nth byte".
    offset: int


def forms(text):
    """The whole-string forms of a text, by name: as typed and in upper case, UTF-16 and ASCII."""
    named = {"UTF-16": text.encode("utf-16-le"), "ASCII": text.encode("ascii")}
    if text.upper() != text:
        named |= {f"{name} upper case": form.upper() for name, form in named.items()}
    return named


def stride_search(text):
    """One pattern for every stride: the first character, and then the others at one stride."""
    alternatives = []
    for stride in STRIDES:
        gap = b".{%d}" % (stride - 1)
        alternatives.append(b"(" + gap + gap.join(re.escape(bytes([c])) for c in text[1:]) + b")")
    lookahead = b"(?=" + b"|".join(alternatives) + b")"
    return re.compile(re.escape(text[:1]) + lookahead, re.DOTALL)


def is_key_record(memory, offset):
    """Whether the character at `offset` is that of one of the stock keyboard driver's records."""
    start = offset - KEY_CHARACTER_OFFSET
    if start < 0 or start + KEY_RECORD_SIZE > len(memory):
        return False
    record = memory[start : start + KEY_RECORD_SIZE]
    scan_code = int.from_bytes(record[0:2], "little")
    character = int.from_bytes(record[2:4], "little")
    shift_state = int.from_bytes(record[4:8], "little")
    toggle_state = record[8]
    return (
        scan_code == 0
        and 0x20 <= character <= 0x7E
        and shift_state & ~SHIFT_STATE_MODIFIERS == SHIFT_STATE_VALID
        and toggle_state & TOGGLE_STATE_VALID != 0
        and toggle_state & ~TOGGLE_STATE_BITS == 0
    )


def is_kept_by_platform(memory, offset, stride, length):
    """A run of the keyboard driver's key records, a character in each."""
    return stride == KEY_RECORD_SIZE and all(
        is_key_record(memory, offset + i * stride) for i in range(length)
    )


def is_in_transmit_buffer(memory, offset):
    """Whether `offset` lies in a PPPoE frame in one of the managed network driver's buffers."""
    earliest = max(0, offset - TRANSMIT_FRAME_OFFSET - LONGEST_FRAME)
    tag = memory.rfind(TRANSMIT_BUFFER_TAG, earliest, offset)
    if tag < 0:
        return False
    frame = tag + TRANSMIT_FRAME_OFFSET
    if memory[frame + 12 : frame + 14] not in PPPOE_ETHER_TYPES:
        return False
    length = int.from_bytes(memory[frame + PPPOE_LENGTH_OFFSET : frame + PPPOE_HEADERS_SIZE], "big")
    return frame + PPPOE_HEADERS_SIZE <= offset < frame + PPPOE_HEADERS_SIZE + length


def traces(memory, text):
    """Each place where `memory` holds `text` whole, or its characters at a stride, in any case;
    but what the platform itself keeps."""
    found = []
    for name, form in forms(text).items():
        found += [
            Trace(name, match.start())
            for match in re.finditer(re.escape(form), memory)
            if not is_in_transmit_buffer(memory, match.start())
        ]
    cases = {text.encode("ascii"), text.upper().encode("ascii")}
    for form in cases:
        for match in stride_search(form).finditer(memory):
            stride = STRIDES[match.lastindex - 1]
            if not is_kept_by_platform(memory, match.start(), stride, len(form)):
                found.append(Trace(f"every {stride}th byte", match.start()))
    return found
