#!/usr/bin/python3
"""Unpacks Debian source packages into a cache that all clones share.

Debian's own static libraries use the red zone, which firmware interrupts overwrite, so the
firmware build compiles the libraries itself. The machine's apt configuration is left alone: the
source lists live in a temporary folder.
"""

import argparse
import fcntl
import platform
import subprocess
import sys
import tempfile
from pathlib import Path


def debian_source_lines():
    """A deb-src line for each Debian archive that the machine installs binaries from."""
    template = "deb-src $(REPO_URI) $(RELEASE) $(COMPONENT)"
    query = ["apt-get", "indextargets", "--format", template]
    query += ["Origin: Debian", "Identifier: Packages"]
    lines = subprocess.run(query, check=True, capture_output=True, text=True).stdout.splitlines()
    if not lines:
        sys.exit("apt knows no Debian archive; run `apt-get update` first")
    return sorted(set(lines))


def private_apt(folder):
    """Sets up apt state in `folder` and returns the apt-get command that uses it."""
    (folder / "lists/partial").mkdir(parents=True)
    (folder / "parts").mkdir()
    (folder / "sources.list").write_text("\n".join(debian_source_lines()) + "\n")
    options = {
        "Dir::Etc::SourceList": folder / "sources.list",
        "Dir::Etc::SourceParts": folder / "parts",
        "Dir::State::Lists": folder / "lists",
        "Dir::Cache": folder,
        "APT::Sandbox::User": "root",
    }
    command = ["apt-get", "-qq", *(f"-o{name}={value}" for name, value in options.items())]
    subprocess.run([*command, "update"], check=True)
    return command


def fetch(apt, package, scratch, destination):
    # A security revision can vanish from the mirror before the index forgets it.
    release = platform.freedesktop_os_release()["VERSION_CODENAME"]
    for request in (package, f"{package}/{release}"):
        folder = Path(tempfile.mkdtemp(dir=scratch))
        result = subprocess.run([*apt, "source", request], cwd=folder, capture_output=True)
        if result.returncode == 0:
            next(entry for entry in folder.iterdir() if entry.is_dir()).rename(destination)
            return
    sys.exit(f"cannot fetch the source of {package}:\n{result.stderr.decode()}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("cache", type=Path)
    parser.add_argument("packages", nargs="+")
    arguments = parser.parse_args()
    cache = arguments.cache.resolve()
    cache.mkdir(parents=True, exist_ok=True)
    with open(cache / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        missing = [name for name in arguments.packages if not (cache / name).is_dir()]
        if not missing:
            return
        with tempfile.TemporaryDirectory(dir=cache) as scratch:
            apt = private_apt(Path(scratch) / "apt")
            for package in missing:
                fetch(apt, package, scratch, cache / package)


if __name__ == "__main__":
    main()
