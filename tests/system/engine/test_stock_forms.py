"""The form engine on forms that nobody here wrote: those of the emulator's own firmware."""

import re
import struct
from collections import Counter, defaultdict
from uuid import UUID

from emulator import ISOLATED_NETWORK

FORMS = {0x01, 0x5D}
QUESTIONS_WITH_VALUES = {0x05, 0x06, 0x07, 0x08, 0x1A, 0x1B, 0x1C, 0x23}
QUESTIONS = QUESTIONS_WITH_VALUES | {0x0C, 0x0F}
SETUP_CLASSES = {
    UUID("93039971-8545-4B04-B45E-32EB8326040E").bytes_le,
    UUID("F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3").bytes_le,
}
OUR_FORMS = ["VorqSetup", "setup_forms", "adapter_forms", "drive_array"]
PACKAGE_HEADER = 4
FIRST_CLASS = slice(23, 39)


def opcodes(package):
    at = PACKAGE_HEADER
    while at < len(package):
        length = package[at + 1] & 0x7F
        yield package[at : at + length]
        at += length


def by_package(log, kind):
    lines = defaultdict(list)
    for number, rest in re.findall(rf"^census: {kind} (\d+) (.*)$", log, re.MULTILINE):
        lines[number].append(rest)
    return lines


def test_every_form_set_is_parsed_and_every_stored_value_is_read(boot):
    machine = boot(drivers=["form_census"], without=OUR_FORMS, network=ISOLATED_NETWORK)
    machine.wait_for_log("^census: built EFI_SUCCESS$")
    machine.wait_for_log("^census: done$")
    dumps, parses, pages, values = (
        by_package(machine.log, kind) for kind in ("bytes", "parsed", "page", "value")
    )

    assert len(dumps) >= 10
    for number, lines in dumps.items():
        code = list(opcodes(bytes.fromhex("".join(lines))))
        forms = sum(opcode[0] in FORMS for opcode in code)
        questions = sum(opcode[0] in QUESTIONS for opcode in code)
        assert parses[number] == [f"forms={forms} questions={questions} EFI_SUCCESS"]
        if code[0][FIRST_CLASS] not in SETUP_CLASSES:
            assert not pages[number]
            continue

        assert len(pages[number]) == forms
        ids = [struct.unpack_from("<HH", op, 6) for op in code if op[0] in QUESTIONS_WITH_VALUES]
        read = [line.split() for line in values[number]]
        assert [int(line[0]) for line in read] == [question for question, store in ids if store]

    outcomes = Counter(line.split()[1] for lines in values.values() for line in lines)
    # One of these drivers serves its store under another name than its form declares.
    assert outcomes.keys() <= {"read", "disowned"}
    assert outcomes["read"] >= 100
