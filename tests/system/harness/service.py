"""The host's side of the service page; reference_board/common/service_page.h is the board's."""

import ctypes
import enum
import mmap
from ctypes import c_uint8, c_uint16, c_uint32, c_uint64
from dataclasses import dataclass
from uuid import UUID

GLOBAL = "8be4df61-93ca-11d2-aa0d-00e098032b8c"
BOARD_SETTINGS = "c3f1a7d2-58b4-4e0c-9d26-71e8b5a4f903"

# Variable attributes.
BOOT_TIME = 2
RUNTIME = 6
PERSISTENT = 7

EFI_SUCCESS = 0
EFI_NOT_FOUND = 1 << 63 | 14

BLIT_HISTORY = 1024
TEXT_COLUMNS = 256
TEXT_ROWS = 64


@dataclass
class Variable:
    name: str
    data: bytes
    vendor: str = GLOBAL
    attributes: int = PERSISTENT


class Operation(enum.IntEnum):
    GET_VARIABLE = 1
    SET_VARIABLE = 2
    LIST_VARIABLES = 3
    MEASURE_FRAME_UNIT = 4
    MEASURE_MEMORY = 5
    MEASURE_STACK = 6


class Blit(ctypes.Structure):
    _fields_ = [("poll_time", c_uint64), ("end_time", c_uint64), ("pixels", c_uint64)]


class TextCell(ctypes.Structure):
    _fields_ = [("character", c_uint16), ("attribute", c_uint16)]


class Page(ctypes.Structure):
    _fields_ = [
        *((name, c_uint32) for name in ("hold_loader", "loader_waiting")),
        *((name, c_uint32) for name in ("hold", "starts", "request_number", "reply_number")),
        ("operation", c_uint32),
        ("attributes", c_uint32),
        ("status", c_uint64),
        ("size", c_uint64),
        ("vendor", c_uint8 * 16),
        ("name", c_uint8 * 256),
        ("data", c_uint8 * (256 << 10)),
        *((name, c_uint64) for name in ("polls", "poll_time", "polls_since_input", "keys_taken")),
        *((name, c_uint64) for name in ("pointer_reports", "pointer_reports_pending")),
        *((name, c_uint64) for name in ("input_time", "screen_width", "screen_height")),
        ("blit_count", c_uint64),
        ("blits", Blit * BLIT_HISTORY),
        ("text", TextCell * TEXT_COLUMNS * TEXT_ROWS),
    ]


class Service:
    def __init__(self, path, wait_until):
        with open(path, "r+b") as file:
            self.page = Page.from_buffer(mmap.mmap(file.fileno(), 0))
        self._wait_until = wait_until

    def request(self, operation, variable=Variable("", b"")):
        """Returns the board's answer, or None when it is EFI_NOT_FOUND."""
        page = self.page
        page.operation, page.attributes = operation, variable.attributes
        page.vendor[:] = UUID(str(variable.vendor)).bytes_le
        page.name[:] = variable.name.encode("utf-16-le").ljust(len(page.name), b"\0")
        page.size = len(variable.data)
        page.data[: page.size] = variable.data
        page.request_number += 1
        self._wait_until(lambda: page.reply_number == page.request_number, "the board's answer")
        if page.status not in (EFI_SUCCESS, EFI_NOT_FOUND):
            raise RuntimeError(f"{operation.name} {variable.name}: status {page.status:#x}")
        return bytes(page.data[: page.size]) if page.status == EFI_SUCCESS else None

    def get_variable(self, name, vendor):
        data = self.request(Operation.GET_VARIABLE, Variable(name, b"", vendor))
        return None if data is None else Variable(name, data, vendor, self.page.attributes)

    def list_variables(self):
        """The name and vendor of each variable."""
        lines = self.request(Operation.LIST_VARIABLES).decode("utf-16-le").splitlines()
        return [(name, vendor.lower()) for vendor, name in (line.split(" ", 1) for line in lines)]

    def text_rows(self):
        rows = (bytes(row).decode("utf-16-le", "replace")[::2] for row in self.page.text)
        return [row.replace("\0", " ").rstrip() for row in rows]
