#!/usr/bin/python3
"""Compiles a form source (see "Writing the forms" in docs/porting.md).

For NAME.forms it writes NAME.h, the list of the files that it read as NAME.d, and, when the source
gives its variables indices, the setup database as NAME.database.
"""

import argparse
from pathlib import Path

from build_tool import run, write_if_changed
from forms.compiler import Compilation
from forms.header import build_header


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("folder", type=Path, help="where the results go")
    arguments = parser.parse_args()

    compilation = Compilation(arguments.source)
    stem = arguments.folder / arguments.source.stem
    header = stem.with_suffix(".h")
    write_if_changed(header, build_header(compilation, stem.name))
    write_if_changed(stem.with_suffix(".d"), f"{header}: {' '.join(map(str, compilation.files))}\n")
    if compilation.has_database():
        write_if_changed(stem.with_suffix(".database"), compilation.database())


if __name__ == "__main__":
    run(main)
