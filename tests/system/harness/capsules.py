"""Firmware capsules of the build under test."""

import pack_capsule
import pack_volume

from .machine import BUILD

NEW_VERSION = "1100"


def capsule(version=NEW_VERSION, without=(), model=None, lzma=False, key=BUILD / "signing_key.pem"):
    files = pack_volume.read_manifest(BUILD / "board.manifest")
    files = [file for file in files if file.name not in without]
    pack_capsule.stamp_release(files, version)
    return pack_capsule.pack_capsule(files, key, model or pack_capsule.board_model(), lzma)


def tampered(signed):
    """The same with one bit changed, where nothing but the signature can tell."""
    return signed[:-1] + bytes([signed[-1] ^ 1])


def payload(signed):
    """What the flash chip holds once the capsule has been flashed."""
    return signed[pack_capsule.IMAGE_OFFSET :]


def staged(name):
    """The board's settings for a start in the flash-update mode, with this file in memory."""
    return {"boot_mode": 18, "staged_capsule": "\\" + name}
