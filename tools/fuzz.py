"""Runs the fuzz entries under libFuzzer, side by side. What they learn stays in build/fuzz/."""

import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ENTRIES = ROOT / "tests" / "fuzz"
BUILD = ROOT / "build" / "fuzz"
SECONDS_FOR_ONE_INPUT = 20
REPORT_LINES = 60


def fuzz(name: str, seconds: int) -> bool:
    corpus = BUILD / "corpus" / name
    corpus.mkdir(parents=True, exist_ok=True)
    command = [
        BUILD / f"{name}_fuzz",
        f"-max_total_time={seconds}",
        f"-timeout={SECONDS_FOR_ONE_INPUT}",
        # Inputs grow only as fast as an entry runs, so a slow one never reached the sizes of real
        # files: each may try inputs as long as its longest seed, or 4 KiB, from the start.
        "-len_control=0",
        f"-artifact_prefix={BUILD}/{name}-",
        corpus,
        *ENTRIES.glob(f"{name}/"),
    ]
    result = subprocess.run(
        command,
        cwd=ROOT,
        env=os.environ | {"VORQ_FUZZ_CORPUS": str(corpus)},
        stderr=subprocess.PIPE,
        text=True,
        errors="replace",
    )
    lines = result.stderr.splitlines()
    if result.returncode == 0:
        # The last status line holds the coverage reached; the last line, the runs made.
        status = next((line for line in reversed(lines) if " cov: " in line), "")
        print(f"{name}: {lines[-1]}; {status}", flush=True)
    else:
        advice = f"{name}: FAILED. Mend it, and keep the input in tests/fuzz/{name}/."
        print(*lines[-REPORT_LINES:], advice, sep="\n", flush=True)
    return result.returncode == 0


def main():
    known = sorted(path.stem.removesuffix("_fuzz") for path in ENTRIES.glob("*_fuzz.cpp"))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("names", nargs="*")
    parser.add_argument("--seconds", type=int, default=60, help="for each entry")
    arguments = parser.parse_args()
    if unknown := set(arguments.names) - set(known):
        parser.error(f"no entry {min(unknown)}; there are {', '.join(known)}")

    with ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        survived = list(
            pool.map(lambda name: fuzz(name, arguments.seconds), arguments.names or known)
        )
    sys.exit(0 if all(survived) else 1)


if __name__ == "__main__":
    main()
