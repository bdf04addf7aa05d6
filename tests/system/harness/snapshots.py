"""Saved machines that have run the stock firmware and are waiting in the board's loader."""

import fcntl
import hashlib
import shutil
from pathlib import Path

import emulator


def digest(*parts):
    return hashlib.sha256(repr(parts).encode()).hexdigest()[:16]


def find_or_make(kind, loader, make):
    """The saved machine with the hardware that `kind` describes; `make(path)` saves a new one."""
    installed = [shutil.which("qemu-system-x86_64"), *sorted(emulator.STOCK_FIRMWARE.iterdir())]
    dates = [Path(file).stat().st_mtime for file in installed]
    generation = digest(loader.read_bytes(), Path(emulator.__file__).read_bytes(), dates)
    folder = loader.parent / "snapshots"
    folder.mkdir(exist_ok=True)
    path = folder / f"{generation}-{digest(kind)}"
    with open(folder / f"{digest(kind)}.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not path.exists():
            for stale in folder.glob(f"*-{digest(kind)}"):
                stale.unlink()
            make(path.with_suffix(".part"))
            path.with_suffix(".part").rename(path)
    return path
