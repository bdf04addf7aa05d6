"""Reads a form source into a tree of statements.

A line is a keyword, then plain words, "quoted texts" and name=value options. The lines indented
below it are its children. `#` starts a comment; `include "file"` stands for that file's lines,
and `options FIRST LAST` for an `option` line for each number of that range.
"""

import re
import uuid
from dataclasses import dataclass, field
from pathlib import Path

from build_tool import InputError, Place

_QUOTED = r'"(?:[^"\\]|\\.)*"'
_TOKEN = re.compile(rf'\s*(?:(#.*)|([A-Za-z][\w-]*)=(?!=)({_QUOTED}|[^\s"]+)|({_QUOTED}|[^\s"]+))')
_ESCAPES = {"n": "\n", '"': '"', "\\": "\\"}


class Text(str):
    """A token that stood in quotes."""


@dataclass
class Statement:
    keyword: str
    place: Place
    words: list = field(default_factory=list)
    options: dict = field(default_factory=dict)
    children: list = field(default_factory=list)

    def error(self, message):
        return InputError(self.place, message)

    def expect(self, arguments, flags=(), options=()):
        """Checks the line's shape and returns its `arguments` leading words."""
        if len(self.words) < arguments:
            raise self.error(f"'{self.keyword}' needs {arguments} argument(s)")
        for word in self.words[arguments:]:
            if isinstance(word, Text) or word not in flags:
                raise self.error(f"unexpected '{word}'")
        for name in self.options:
            if name not in options:
                raise self.error(f"'{self.keyword}' has no option '{name}'")
        return self.words[:arguments]

    def has(self, flag):
        return any(word == flag and not isinstance(word, Text) for word in self.words)

    def to_number(self, word, limit=0xFFFF):
        try:
            value = int(word, 0)
        except ValueError:
            raise self.error(f"'{word}' is not a number") from None
        if not 0 <= value <= limit:
            raise self.error(f"{word} is not between 0 and {limit}")
        return value

    def option(self, name):
        if name not in self.options:
            raise self.error(f"'{self.keyword}' needs {name}=")
        return self.options[name]

    def number(self, name, default=None, limit=0xFFFF):
        if default is not None and name not in self.options:
            return default
        return self.to_number(self.option(name), limit)

    def choice(self, name, choices, default=None):
        word = self.options.get(name, default) or self.option(name)
        if word not in choices:
            raise self.error(f"{name}= must be one of {', '.join(choices)}")
        return choices[word]

    def guid(self, name="guid"):
        """The option's GUID in memory order."""
        try:
            return uuid.UUID(self.option(name)).bytes_le
        except ValueError:
            raise self.error(f"{name}= is not a GUID") from None


def _unquote(token):
    if not token.startswith('"'):
        return token
    return Text(re.sub(r"\\(.)", lambda found: _ESCAPES.get(found[1], found[0]), token[1:-1]))


def _parse_line(line, place):
    statement = Statement("", place)
    position = 0
    while position < len(line):
        token = _TOKEN.match(line, position)
        if not token:
            raise statement.error("unterminated text")
        _, name, value, word = token.groups()
        if name:
            statement.options[name] = _unquote(value)
        elif word:
            statement.words.append(_unquote(word))
        position = token.end()
    if not statement.words:
        raise statement.error("a line starts with a keyword")
    statement.keyword = statement.words.pop(0)
    return statement


def _include(statement, path, files, parents):
    (name,) = statement.expect(1)
    included = (path.parent / name).resolve()
    if included in parents or not included.is_file():
        raise statement.error(f"cannot include '{name}'")
    return read(included, files, parents)


def _option_range(statement):
    first, last = map(statement.to_number, statement.expect(2, options=("step",)))
    numbers = map(str, range(first, last + 1, statement.number("step", 1) or 1))
    return [Statement("option", statement.place, [number, Text(number)]) for number in numbers]


def read(path, files, parents=()):
    """The top-level statements of `path`. Every file read is appended to `files`."""
    path = Path(path).resolve()
    files.append(path)
    levels = [(0, [])]
    last = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        statement = _parse_line(line.rstrip(), Place(path, number))
        indent = len(line) - len(line.lstrip())
        if indent > levels[-1][0] and last:
            levels.append((indent, last.children))
        while indent < levels[-1][0]:
            levels.pop()
        if indent != levels[-1][0]:
            raise statement.error("the indentation matches no line above")
        if statement.keyword == "include":
            levels[-1][1].extend(_include(statement, path, files, (*parents, path)))
            last = None
        elif statement.keyword == "options":
            levels[-1][1].extend(_option_range(statement))
            last = None
        else:
            levels[-1][1].append(statement)
            last = statement
    return levels[0][1]
