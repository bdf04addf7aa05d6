"""Drives the emulated reference board from outside; tests/README.md shows how."""

from .machine import BUILD, Machine, SceneFailure, image
from .service import BOOT_TIME, GLOBAL, PERSISTENT, RUNTIME, Variable

__all__ = ["BUILD", "Machine", "SceneFailure", "image"]
__all__ += ["BOOT_TIME", "GLOBAL", "PERSISTENT", "RUNTIME", "Variable"]
