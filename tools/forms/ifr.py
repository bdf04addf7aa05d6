"""The opcodes of UEFI's Internal Forms Representation, and a buffer that collects them."""

import struct
import uuid
from contextlib import contextmanager
from enum import IntEnum

import hii_strings

PLATFORM_SETUP_CLASS = uuid.UUID("93039971-8545-4B04-B45E-32EB8326040E").bytes_le
CLASS_EXTENSION = uuid.UUID("0F0B1735-87A0-4193-B266-538C38AF48CE").bytes_le
SWITCH_MARK = uuid.UUID("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6").bytes_le

TYPE_OF_WIDTH = {1: 0, 2: 1, 4: 2, 8: 3}
TYPE_BOOLEAN = 4
TYPE_STRING = 7
TYPE_BUFFER = 11
NO_OFFSET = 0xFFFF

_HEADER_SIZE = 2
_PACKAGE_HEADER_SIZE = 4
_SCOPE_BIT = 0x80


class Op(IntEnum):
    FORM = 0x01
    SUBTITLE = 0x02
    TEXT = 0x03
    ONE_OF = 0x05
    CHECKBOX = 0x06
    NUMERIC = 0x07
    PASSWORD = 0x08
    ONE_OF_OPTION = 0x09
    SUPPRESS_IF = 0x0A
    ACTION = 0x0C
    FORM_SET = 0x0E
    REF = 0x0F
    NO_SUBMIT_IF = 0x10
    INCONSISTENT_IF = 0x11
    EQ_ID_VAL = 0x12
    EQ_ID_VAL_LIST = 0x14
    AND = 0x15
    OR = 0x16
    NOT = 0x17
    GRAY_OUT_IF = 0x19
    DATE = 0x1A
    TIME = 0x1B
    STRING = 0x1C
    REFRESH = 0x1D
    DISABLE_IF = 0x1E
    ORDERED_LIST = 0x23
    VARSTORE = 0x24
    VARSTORE_NAME_VALUE = 0x25
    VARSTORE_EFI = 0x26
    END = 0x29
    EQUAL = 0x2F
    NOT_EQUAL = 0x30
    GREATER_THAN = 0x31
    GREATER_EQUAL = 0x32
    LESS_THAN = 0x33
    LESS_EQUAL = 0x34
    QUESTION_REF1 = 0x40
    UINT64 = 0x45
    TRUE = 0x46
    FALSE = 0x47
    DEFAULT = 0x5B
    DEFAULTSTORE = 0x5C
    GUID = 0x5F


def words(*values):
    return struct.pack(f"<{len(values)}H", *values)


class FormsPackage:
    """A forms package under construction. Offsets count from the package's header."""

    def __init__(self):
        self._opcodes = bytearray()
        self.opcode_count = 0

    @property
    def offset(self):
        return _PACKAGE_HEADER_SIZE + len(self._opcodes)

    def add(self, opcode, body=b"", opens_scope=False):
        length = _HEADER_SIZE + len(body)
        if length >= _SCOPE_BIT:
            raise OverflowError(f"a {opcode.name} opcode of {length} bytes is too long")
        self._opcodes += bytes([opcode, length | (_SCOPE_BIT if opens_scope else 0)]) + body
        self.opcode_count += 1

    @contextmanager
    def scope(self, opcode, body=b""):
        self.add(opcode, body, opens_scope=True)
        yield
        self.add(Op.END)

    def add_expression(self, operations):
        """Several (opcode, body) operations form one scope, opened by the first."""
        if len(operations) == 1:
            self.add(*operations[0])
            return
        with self.scope(*operations[0]):
            for operation in operations[1:]:
                self.add(*operation)

    def to_bytes(self):
        return hii_strings.package(hii_strings.PACKAGE_FORMS, bytes(self._opcodes))
