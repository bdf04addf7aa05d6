"""The driver and its volume must fit a flash chip."""

import lzma
from pathlib import Path

from figures import report

FIRMWARE = Path(__file__).resolve().parents[2] / "build" / "firmware"
KIB = 1024


def test_sizes():
    report("driver_kib", (FIRMWARE / "VorqSetup.efi").stat().st_size / KIB, 2048)
    packed = lzma.compress((FIRMWARE / "board.fv").read_bytes(), lzma.FORMAT_ALONE)
    report("volume_kib", len(packed) / KIB, 4096)
