"""The `variable` statement: a store of values, its defaults and its place in the database."""

from dataclasses import dataclass
from enum import IntEnum

_NAME_LIMIT = 39
_INDEX_LIMIT = 298
_NON_VOLATILE_BOOT_SERVICE = 3
_NEVER_WRITTEN = 0x2
_CACHE_ONLY = 0x4

_SPECIAL_KINDS = {
    "boot-options": 1,
    "setup-actions": 2,
    "owner-entries": 3,
    "languages": 5,
    "legacy-groups": 7,
    "secured-drives": 8,
    "add-in-pages": 14,
    "health-drivers": 16,
    "health-controllers": 17,
    "driver-options": 18,
}
_SPECIAL_BY_KIND = 0x1
_SPECIAL_LAUNCH_FILE = 0x2
_SPECIAL_LAUNCH_PATHS = 0x4
_SPECIAL_NOTIFY_OWNER = 0x8


class Kind(IntEnum):
    """How a variable is stored; the values are those of a variable record's flags."""

    BUFFER = 0
    EFI = 0x1000
    NAME_VALUE = 0x2000


_KINDS = {"buffer": Kind.BUFFER, "efi": Kind.EFI, "name-value": Kind.NAME_VALUE}


@dataclass
class SpecialRow:
    """What the setup screens make of a question whose condition tests the variable."""

    flags: int
    kind: int
    paths: str


def _read_special_row(line):
    line.expect(0, ("notify-owner", "launch-file"), ("list", "paths"))
    paths = line.options.get("paths", "")
    if len(paths) > _NAME_LIMIT:
        raise line.error(f"paths= holds at most {_NAME_LIMIT} characters")
    kind = line.choice("list", _SPECIAL_KINDS) if "list" in line.options else 0
    flags = (
        (_SPECIAL_BY_KIND if kind else 0)
        | (_SPECIAL_LAUNCH_FILE if line.has("launch-file") else 0)
        | (_SPECIAL_LAUNCH_PATHS if paths else 0)
        | (_SPECIAL_NOTIFY_OWNER if line.has("notify-owner") else 0)
    )
    return SpecialRow(flags, kind, paths)


class Variable:
    def __init__(self, line, varstore_id):
        flags = ("never-written", "cache-only", "default-store")
        (self.name,) = line.expect(1, flags, ("guid", "size", "kind", "attributes", "index", "id"))
        if len(self.name) > _NAME_LIMIT or not self.name.isascii():
            raise line.error(f"a variable's name has at most {_NAME_LIMIT} ASCII characters")
        self.line = line
        self.guid = line.guid()
        self.kind = line.choice("kind", _KINDS, "efi")
        self.size = 0 if self.kind == Kind.NAME_VALUE else line.number("size")
        self.attributes = line.number("attributes", _NON_VOLATILE_BOOT_SERVICE)
        self.varstore_id = line.number("id", varstore_id)
        self.index = line.number("index", limit=_INDEX_LIMIT) if "index" in line.options else None
        self.flags = self.kind.value | (_NEVER_WRITTEN if line.has("never-written") else 0)
        if line.has("cache-only"):
            self.flags |= _NEVER_WRITTEN | _CACHE_ONLY
        self.in_default_store = line.has("default-store")
        self.standard = bytearray(self.size)
        self.manufacturing = bytearray(self.size)
        self.special_row = None
        self._owners = {}
        for child in line.children:
            self._read_child(child)

    def _read_child(self, line):
        if line.keyword == "special":
            self.special_row = _read_special_row(line)
        elif line.keyword == "bytes":
            values = line.expect(len(line.words), options=("at",))
            data = bytes(line.to_number(value, 0xFF) for value in values)
            self.claim(line, line.number("at"), len(data))
            self.set_default(line.number("at"), data, data)
        else:
            raise line.error(f"a variable holds no '{line.keyword}'")

    def claim(self, line, offset, width):
        """Refuses a field outside the variable, or one that overlaps another field."""
        if offset + width > self.size:
            raise line.error(f"the value ends beyond the {self.size} bytes of {self.name}")
        for position in range(offset, offset + width):
            other = self._owners.setdefault(position, line)
            if other is not line:
                raise line.error(f"byte {position} of {self.name} is taken by {other.place}")

    def set_default(self, offset, standard, manufacturing):
        self.standard[offset : offset + len(standard)] = standard
        self.manufacturing[offset : offset + len(manufacturing)] = manufacturing
