#!/usr/bin/python3
"""Checks formatting, clang-tidy, Python and the direction of includes, in the files named or all.

clang-tidy takes its flags from the builds, which must have been made. Its results are kept in
build/lint/ under the content of the file and of the headers that it includes.
"""

import argparse
import functools
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CACHE = Path("build/lint")
INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
INCLUDE_ROOTS = [Path(name) for name in ("src", "tests", ".", "build/native/generated")]
FINDING = re.compile(r"^\S+:\d+:\d+: (?:warning|error): .*", re.MULTILINE)

# Each layer, and those directly below it.
LAYERS = {
    "base": [],
    "uefi": ["base"],
    "contracts": ["uefi"],
    "storage": ["contracts"],
    "gfx": ["storage"],
    "engine": ["storage"],
    "gui": ["gfx"],
    "post": ["engine", "gfx"],
    "screens": ["post", "gui"],
    "update": ["screens"],
    "driver": ["update"],
}
TOP_LAYER_OF_THE_BOARD = "contracts"


def run(*command) -> subprocess.CompletedProcess:
    return subprocess.run(
        command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace"
    )


def complaints(command: list, files: list[Path]) -> list[str]:
    result = run(*command, *files) if files else None
    return [result.stdout.strip()] if result and result.returncode != 0 else []


def reachable(layer: str) -> set[str]:
    return {layer}.union(*map(reachable, LAYERS[layer]))


def upward_includes(path: Path) -> list[str]:
    layer = {"src": path.parts[1], "reference_board": TOP_LAYER_OF_THE_BOARD}.get(path.parts[0])
    if layer not in LAYERS:
        return []
    forbidden = (LAYERS.keys() - reachable(layer)) | {"fake", "support", ".."}
    return [
        f"{path}: must not include {name}"
        for name in INCLUDE.findall(path.read_text())
        if name.split("/")[0] in forbidden
    ]


@functools.cache
def direct_includes(path: Path) -> list[Path]:
    names = INCLUDE.findall(path.read_text())
    candidates = (root / name for name in names for root in [path.parent, *INCLUDE_ROOTS])
    return [candidate for candidate in candidates if candidate.is_file()]


def with_includes(path: Path) -> list[Path]:
    found = [path]
    for each in found:
        found += [header for header in direct_includes(each) if header not in found]
    return found


def read_flags(preset: str) -> dict[Path, list[str]]:
    """The include folders and definitions of each source of a build."""
    database = Path("build", preset, "compile_commands.json")
    flags = {}
    for entry in json.loads(database.read_text()) if database.exists() else []:
        words = shlex.split(entry["command"].replace("-isystem ", "-isystem"))
        wanted = [word for word in words if word.startswith(("-I", "-isystem", "-D"))]
        flags[Path(os.path.relpath(entry["file"]))] = wanted
    return flags


def tidy(path: Path, flags: list[str]) -> list[str]:
    unit = [os.devnull, "--", "-include", str(path)] if path.suffix == ".h" else [str(path), "--"]
    command = ["clang-tidy-16", "--quiet", *unit, "-xc++", "-std=gnu++2b", "-w", *flags]
    key = hashlib.sha256(shlex.join(command).encode())
    for each in [Path(".clang-tidy"), *with_includes(path)]:
        key.update(each.read_bytes())
    kept = CACHE / key.hexdigest()
    if kept.exists():
        return kept.read_text().splitlines()
    result = run(*command)
    findings = FINDING.findall(result.stdout.replace(f"{ROOT}/", ""))
    if result.returncode != 0 and not findings:
        return [f"{path}: clang-tidy failed\n{result.stdout}"]
    kept.write_text("\n".join(findings))
    return findings


def tidy_all(files: list[Path]) -> list[str]:
    """A header is checked through a source that includes it, or else alone."""
    # GoogleTest's macros make test cases slow to check, and most checks moot. The headers in
    # cmake/ are pieces of the libraries' own C code.
    files = [path for path in files if not any(map(path.is_relative_to, ["tests/native", "cmake"]))]
    if not files:
        return []
    flags = read_flags("firmware") | read_flags("native")
    if not flags:
        sys.exit("clang-tidy needs a build: run `make native` first")
    common = [f"-I{root}" for root in INCLUDE_ROOTS]
    sources = [path for path in files if path.suffix == ".cpp"]
    covered = {header for source in sources for header in with_includes(source)}
    units = sources + [path for path in files if path not in covered]
    CACHE.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        results = pool.map(lambda path: tidy(path, flags.get(path, []) + common), units)
    findings = {finding for result in results for finding in result}
    # An error that stops the parser counts wherever it is: nothing behind it was checked.
    names = tuple(f"{path}:" for path in files)
    return sorted(line for line in findings if line.startswith(names) or "clang-diagnostic" in line)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("paths", nargs="*", type=os.path.abspath, help="files or folders")
    paths = parser.parse_args().paths
    os.chdir(ROOT)
    listed = subprocess.check_output(
        ["git", "ls-files", "-co", "--exclude-standard", *paths], text=True
    )
    files = [path for path in map(Path, listed.splitlines()) if path.exists()]
    cpp = [path for path in files if path.suffix in (".cpp", ".h")]
    python = [path for path in files if path.suffix == ".py"]

    findings = complaints(["clang-format-16", "--dry-run", "--Werror"], cpp)
    findings += complaints([sys.executable, "-m", "black", "--check", "-l", "100"], python)
    findings += complaints([sys.executable, "-m", "pyflakes"], python)
    findings += [finding for path in cpp for finding in upward_includes(path)]
    findings += tidy_all(cpp)
    print(*findings, f"{len(cpp) + len(python)} files, {len(findings)} findings", sep="\n")
    sys.exit(1 if findings else 0)


if __name__ == "__main__":
    main()
