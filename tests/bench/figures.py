"""For a <name>_bench.py, whose test functions measure figures in the emulator and report them."""

import statistics
from functools import partial


def report(name: str, samples: float | list[float], bound: float):
    """A figure is the median of its samples, and is good when it is at most its bound."""
    value = statistics.median(samples) if isinstance(samples, list) else samples
    print(f"\nfigure {name} {value} {bound}")


def counted(boot):
    """The scenes' `boot`, for machines whose time-stamp counter counts the instructions run: a
    figure measured on them repeats however loaded the host is."""
    return partial(boot, counted=True)
