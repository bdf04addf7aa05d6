"""What the build's tools share: how a bad input is reported and how an output is written."""

import sys
from pathlib import Path
from typing import Callable, NamedTuple


class Place(NamedTuple):
    """A line of an input file."""

    path: Path
    line: int

    def __str__(self):
        return f"{self.path}:{self.line}"


class InputError(Exception):
    def __init__(self, place: Place, message: str):
        super().__init__(f"{place}: {message}")


def write_if_changed(path: Path, content: bytes | str):
    """Leaves an unchanged file alone, so that nothing that depends on it is rebuilt."""
    data = content.encode() if isinstance(content, str) else content
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def run(main: Callable[[], None]):
    """Runs a tool; a bad input ends it with its file and line instead of a traceback."""
    try:
        main()
    except InputError as error:
        sys.exit(str(error))
