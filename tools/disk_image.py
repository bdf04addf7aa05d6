"""Disk images with one FAT partition, made and read through mtools."""

import os
import struct
import subprocess
import tempfile
import zlib
from pathlib import Path

SECTOR_SIZE = 512
PARTITION_START = 2048
PARTITION_TYPE_EFI = 0xEF
DISK_SIGNATURE_OFFSET = 440
BOOT_SIGNATURE = b"\x55\xaa"


class DiskImage:
    def __init__(self, path):
        self.path = Path(path)

    @classmethod
    def create(cls, path, files, size_mib=64):
        """`files` maps paths such as "EFI/BOOT/BOOTX64.EFI" to bytes or to a Path to copy."""
        disk = cls(path)
        sectors = (size_mib << 20) // SECTOR_SIZE - PARTITION_START
        partition = struct.pack("<4xB3xII", PARTITION_TYPE_EFI, PARTITION_START, sectors)
        table = struct.pack("<I2x64s", disk.signature, partition)
        with open(path, "wb") as image:
            image.write(bytes(DISK_SIGNATURE_OFFSET) + table + BOOT_SIGNATURE)
            image.truncate(size_mib << 20)
        disk._mtools("mformat", "-T", str(sectors), "-h", "64", "-s", "32", "::")
        disk.write(files)
        return disk

    @property
    def signature(self):
        """The 32-bit disk signature, by which a short-form device path finds the partition."""
        return zlib.crc32(self.path.name.encode())

    def write(self, files):
        with tempfile.TemporaryDirectory() as folder:
            for name, content in files.items():
                copy = Path(folder, name)
                copy.parent.mkdir(parents=True, exist_ok=True)
                copy.write_bytes(content.read_bytes() if isinstance(content, Path) else content)
            # The order of copying is the order of the root directory.
            entries = dict.fromkeys(Path(folder, Path(name).parts[0]) for name in files)
            if entries:
                self._mtools("mcopy", "-s", "-o", *entries, "::")

    def names(self):
        """The paths of all files, and of all folders with a closing slash."""
        listing = self._mtools("mdir", "-b", "-/", "::", check=False).decode()
        return [line.removeprefix("::/") for line in listing.splitlines()]

    def read(self, name):
        return self._mtools("mcopy", f"::{name}", "-")

    def _mtools(self, tool, *arguments, check=True):
        image = f"{self.path}@@{PARTITION_START * SECTOR_SIZE}"
        environment = {**os.environ, "MTOOLS_SKIP_CHECK": "1", "LC_ALL": "C.UTF-8"}
        command = [tool, "-i", image, *arguments]
        return subprocess.run(command, check=check, env=environment, stdout=subprocess.PIPE).stdout
