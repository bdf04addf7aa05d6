"""The question statements: for each kind, its opcode's own fields, its width and its defaults."""

import struct
from dataclasses import dataclass

from . import ifr
from .ifr import Op

_WIDTHS = {"1": 1, "2": 2, "4": 4, "8": 8}
_DISPLAY_DECIMAL = 0x10
_DISPLAY_HEXADECIMAL = 0x20
_STORED_IN_CLOCK = 0x10


@dataclass
class Shape:
    opcode: Op
    control_type: int
    fields: bytes  # What follows the question header.
    width: int = 0  # Bytes in the variable.
    default: bytes = b""
    default_opcode: bytes = b""  # The type and value of a DEFAULT opcode, if there is one.
    option_width: int = 0  # Non-zero for the kinds that hold options.


def to_value(line, word, width):
    return line.to_number(word, 256**width - 1).to_bytes(width, "little")


def options_of(line):
    """Every `option` of a question, also those under a condition."""
    for child in line.children:
        if child.keyword == "option":
            yield child
        elif child.keyword == "suppress-if":
            yield from options_of(child)


def _range_fields(width, display, *limits):
    flags = bytes([ifr.TYPE_OF_WIDTH[width] | display])
    return flags + b"".join(limit.to_bytes(width, "little") for limit in limits)


def _checkbox(line, _):
    shape = Shape(Op.CHECKBOX, 10, b"\0", width=1)
    if "default" in line.options:
        shape.default = bytes([line.number("default", limit=1)])
        shape.default_opcode = bytes([ifr.TYPE_BOOLEAN]) + shape.default
    return shape


def _one_of(line, _):
    width = line.choice("width", _WIDTHS, "1")
    limit = 256**width - 1
    values = [option.to_number(option.expect(2)[0], limit) for option in options_of(line)]
    if not values:
        raise line.error("a oneof needs an option")
    fields = _range_fields(width, _DISPLAY_DECIMAL, min(values), max(values), 0)
    shape = Shape(Op.ONE_OF, 6, fields, width, option_width=width)
    if "default" in line.options:
        if line.number("default", limit=limit) not in values:
            raise line.error("the default is none of the options")
        shape.default = to_value(line, line.options["default"], width)
    return shape


def _numeric(line, _):
    width = line.choice("width", _WIDTHS, "1")
    limit = 256**width - 1
    minimum, maximum = line.number("min", 0, limit), line.number("max", limit, limit)
    display = _DISPLAY_HEXADECIMAL if line.has("hex") else _DISPLAY_DECIMAL
    fields = _range_fields(width, display, minimum, maximum, line.number("step", 1, limit))
    shape = Shape(Op.NUMERIC, 11, fields, width)
    if "default" in line.options:
        if not minimum <= line.number("default", limit=limit) <= maximum:
            raise line.error("the default is outside the range")
        shape.default = to_value(line, line.options["default"], width)
        shape.default_opcode = bytes([ifr.TYPE_OF_WIDTH[width]]) + shape.default
    return shape


def _string(line, formset):
    length = line.number("max", limit=0xFF)
    shape = Shape(Op.STRING, 19, bytes([line.number("min", 0, length), length, 0]), 2 * length)
    if "default" in line.options:
        text = line.options["default"]
        if len(text) > length:
            raise line.error("the default is longer than max=")
        shape.default = text.encode("utf-16-le").ljust(shape.width, b"\0")
        shape.default_opcode = bytes([ifr.TYPE_STRING]) + ifr.words(formset.strings.id_of(text))
    return shape


def _password(line, _):
    length = line.number("max")
    return Shape(Op.PASSWORD, 13, ifr.words(line.number("min", 0, length), length), 2 * length)


def _ordered_list(line, _):
    order = bytes(option.to_number(option.expect(2)[0], 0xFF) for option in options_of(line))
    default_opcode = bytes([ifr.TYPE_BUFFER]) + order
    return Shape(Op.ORDERED_LIST, 15, bytes([len(order), 0]), len(order), order, default_opcode, 1)


def _date(*_):
    return Shape(Op.DATE, 4, bytes([_STORED_IN_CLOCK]))


def _time(*_):
    return Shape(Op.TIME, 5, bytes([_STORED_IN_CLOCK]))


def _action(*_):
    return Shape(Op.ACTION, 27, struct.pack("<H", 0))


def _goto(line, formset):
    return Shape(Op.REF, 1, ifr.words(formset.destination_of(line).form_id))


_STORED = ("at", "default", "optimized", "manufacturing")

# Keyword: the shape's builder, and the flags and options that only this kind takes.
QUESTION_KINDS = {
    "checkbox": (_checkbox, ("switch",), _STORED),
    "oneof": (_one_of, (), (*_STORED, "width")),
    "numeric": (_numeric, ("hex",), (*_STORED, "width", "min", "max", "step")),
    "string": (_string, (), ("at", "default", "min", "max")),
    "password": (_password, (), ("at", "min", "max")),
    "ordered-list": (_ordered_list, (), ("at",)),
    "date": (_date, (), ()),
    "time": (_time, (), ()),
    "action": (_action, (), ()),
    "goto": (_goto, (), ("form",)),
}
