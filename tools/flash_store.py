"""The file behind the reference board's flash chip; see reference_board/common/flash_store.h."""

import struct
import zlib
from pathlib import Path

CHIP_SIZE = 32 << 20
SLOT_SIZE = CHIP_SIZE // 2
BLOCK_SIZE = 4096
SIGNATURE = b"VQFS"
SLOT_HEADER = struct.Struct("<4sIII")  # Signature, generation, size and CRC of the image.


def create(path, image):
    """Makes a chip as the factory programs it, with `image` in its first slot."""
    if len(image) > SLOT_SIZE - BLOCK_SIZE:
        raise ValueError(f"an image of {len(image)} bytes does not fit the flash chip")
    header = SLOT_HEADER.pack(SIGNATURE, 1, len(image), zlib.crc32(image))
    with open(path, "wb") as chip:
        chip.write(header.ljust(BLOCK_SIZE, b"\xff") + image)
        chip.truncate(CHIP_SIZE)


def current_image(path):
    """The image that the board starts from, or None."""
    chip = Path(path).read_bytes()
    intact = []
    for start in range(0, CHIP_SIZE, SLOT_SIZE):
        signature, generation, size, crc = SLOT_HEADER.unpack_from(chip, start)
        image = chip[start + BLOCK_SIZE : start + SLOT_SIZE][:size]
        if signature == SIGNATURE and zlib.crc32(image) == crc:
            intact.append((generation, image))
    return max(intact)[1] if intact else None
