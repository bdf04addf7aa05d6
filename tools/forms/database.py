"""Writes the setup database: the section of the driver's file that holds its initial tables."""

import struct
import uuid
from dataclasses import dataclass, field

DATABASE_GUID = uuid.UUID("FE612B72-203C-47B1-8560-A66D946EB371").bytes_le

NO_PAGE = 0xFFFF
CONTROL_IN_USE = 0x1
CONTROL_TYPE_REF = 1

_ROOT_FORMSET = uuid.UUID("6B1F7C52-93D4-4E0A-B7A8-2C55E1D09F43").bytes_le
_SPARE_VARIABLES = uuid.UUID("D2A6E0C9-4B17-48F5-9E3C-70B84A1F65D8").bytes_le
_SPARE_VARIABLE_FLAGS = 0x6  # Never written, and kept in the cache only.
_MINIMUM_VARIABLES = 55  # The engine's storage rules go by index, up to 54.
_LABEL = b"Vorq setup database"
_HEADER_SIZE = 68
_TITLE_STRINGS = struct.pack("<8x3H2x", 3, 4, 22)
_FIRST_ROOT_LINK = 27  # Where the first REF lies in the root package that the engine generates.
_ALIGNMENT = 8


@dataclass
class Control:
    type: int
    flags: int = CONTROL_IN_USE
    variable_index: int = 0
    question_id: int = 0
    destination_page: int = NO_PAGE
    prompt: int = 0
    help: int = 0
    identity: int = 0
    question_offset: int = 0  # From the start of the forms package; 0 for a check.
    condition_offset: int = 0  # Likewise; 0 without a condition.
    standard_default: bytes = b""
    manufacturing_default: bytes = b""
    has_default_opcode: bool = False

    def to_bytes(self, page_number):
        width = len(self.standard_default)
        condition = self.condition_offset - self.question_offset if self.condition_offset else 0
        record = struct.pack(
            "<8xIH2xB3xHHH2xIH2xH2xQqHHH2x",
            *(self.variable_index, self.question_id, self.has_default_opcode, self.type),
            *(page_number, self.destination_page, self.flags, self.help, self.identity),
            *(self.question_offset, condition, width, width, self.prompt),
        )
        record += self.manufacturing_default.ljust(width, b"\0") + self.standard_default
        if self.has_default_opcode:
            record += struct.pack("<H", 0) + self.standard_default
        return _aligned(record)


@dataclass
class Page:
    form_id: int
    title: int
    number: int
    parent: int = 0
    controls: list = field(default_factory=list)


def _aligned(data):
    return data + bytes(-len(data) % _ALIGNMENT)


def _name_field(text):
    return text.encode("utf-16-le").ljust(80, b"\0")


def _offset_table(records, origin=0):
    """A count, the records' offsets counted from `origin` bytes before the table, the records."""
    offsets = []
    position = origin + 4 + 4 * len(records)
    for record in records:
        offsets.append(position)
        position += len(record)
    return _aligned(
        struct.pack(f"<{1 + len(records)}I", len(records), *offsets) + b"".join(records)
    )


def _variable_table(variables):
    def record(guid, name, attributes, varstore_id, flags, size):
        return (
            guid
            + _name_field(name)
            + struct.pack("<III12xH6x", attributes, varstore_id, flags, size)
        )

    count = max([_MINIMUM_VARIABLES] + [variable.index + 1 for variable in variables])
    records = [
        record(_SPARE_VARIABLES, f"Spare{index}", 0, 0, _SPARE_VARIABLE_FLAGS, 0)
        for index in range(count)
    ]
    for v in variables:
        records[v.index] = record(v.guid, v.name, v.attributes, v.varstore_id, v.flags, v.size)
    return _offset_table(records)


def _special_control_table(variables):
    rows = {v.guid: v.special_row for v in variables if v.special_row}
    return _offset_table(
        [
            guid + _name_field(row.paths) + struct.pack("<II", row.flags, row.kind)
            for guid, row in rows.items()
        ]
    )


def _pages_and_controls(pages):
    """The page records, the root page first, and the area that their controls lie in."""
    link = Control(CONTROL_TYPE_REF, destination_page=1, question_offset=_FIRST_ROOT_LINK)
    root = Page(0, 0, 0, controls=[link if pages else Control(0)])
    records, area = [], b""
    for page in [root, *pages]:
        page_id = 0 if page is root else 1
        fields = (page_id, page.form_id, page.title, page.number, page.parent, len(page.controls))
        record = struct.pack("<8xHH2xHHH8xI", *fields)
        for control in page.controls:
            record += struct.pack("<I", len(area))
            area += control.to_bytes(page.number)
        records.append(record.ljust(40, b"\0"))
    return records, area


def build_database(variables, formset):
    """The section's data. `formset` is the compiled form set to precompile, or None."""
    variables = [variable for variable in variables if variable.index is not None]
    page_records, control_area = _pages_and_controls(formset.pages if formset else [])
    page_ids = [_ROOT_FORMSET + bytes(4)]
    lengths = b""
    if formset:
        page_ids.append(formset.guid + struct.pack("<HH", formset.class_id, formset.subclass_id))
        lengths = struct.pack("<II", len(formset.package), 0)

    start = _HEADER_SIZE + -_HEADER_SIZE % _ALIGNMENT
    tables = [
        _TITLE_STRINGS,
        _offset_table(page_records, origin=start + len(_TITLE_STRINGS)),
        control_area,
        _variable_table(variables),
        lengths,
        _special_control_table(variables),
        _offset_table(page_ids),
    ]
    offsets = [start + sum(map(len, tables[:position])) for position in range(len(tables))]
    header = struct.pack("<20s16s4x7I", _LABEL, _ROOT_FORMSET, *offsets)
    return DATABASE_GUID + _aligned(header) + b"".join(tables)
