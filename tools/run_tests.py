"""Runs the native tests and the emulator scenes of every area, or of the areas named."""

import argparse
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from typing import NamedTuple
from xml.etree import ElementTree

ROOT = Path(__file__).resolve().parent.parent
CORES = len(os.sched_getaffinity(0))


class Tally(NamedTuple):
    passed: int
    failed: int


def areas_in(folder: str) -> set[str]:
    return {path.parent.name for path in (ROOT / "tests" / folder).glob("*/*test*.*")}


def run_counted(command: list, report_option: str, environment: dict, quiet: bool) -> Tally:
    """Runs a program that writes a JUnit report. A quiet one is shown only when it fails."""
    with tempfile.TemporaryDirectory() as folder:
        report = Path(folder, "report.xml")
        result = subprocess.run(
            [*command, f"{report_option}{report}"],
            cwd=ROOT,
            env=os.environ | environment,
            stdout=subprocess.PIPE if quiet else None,
            stderr=subprocess.STDOUT,
        )
        cases = list(ElementTree.parse(report).iter("testcase")) if report.exists() else []
    failed = sum(any(part.tag in ("failure", "error") for part in case) for case in cases)
    passed = len(cases) - failed
    if result.returncode == 0:
        return Tally(passed, failed)
    if quiet:
        print(result.stdout.decode(errors="replace"), flush=True)
    return Tally(passed, max(failed, 1))


def run_native(area: str) -> Tally:
    def run_shard(index: int) -> Tally:
        shard = {"GTEST_TOTAL_SHARDS": str(CORES), "GTEST_SHARD_INDEX": str(index)}
        return run_counted([f"build/native/{area}_tests"], "--gtest_output=xml:", shard, True)

    with ThreadPoolExecutor(CORES) as pool:
        tally = total(pool.map(run_shard, range(CORES)))
    print(f"native {area}: {tally.passed} good, {tally.failed} bad", flush=True)
    return tally


def run_fuzz_entries() -> Tally:
    def run_entry(source: Path) -> Tally:
        return run_counted([f"build/native/{source.stem}"], "--gtest_output=xml:", {}, True)

    with ThreadPoolExecutor(CORES) as pool:
        tally = total(pool.map(run_entry, ROOT.glob("tests/fuzz/*_fuzz.cpp")))
    print(f"fuzz entries: {tally.passed} good, {tally.failed} bad", flush=True)
    return tally


def run_scenes(areas: list[str]) -> Tally:
    folders = [f"tests/system/{area}" for area in areas]
    command = [sys.executable, "-B", "-m", "pytest", "-q", "-n", str(CORES), *folders]
    return run_counted(command, "--junitxml=", {}, False)


def total(tallies) -> Tally:
    return Tally(*map(sum, zip(Tally(0, 0), *tallies)))


def main():
    native, system = areas_in("native"), areas_in("system")
    known = native | system | {"fuzz"}
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("areas", nargs="*")
    chosen = set(parser.parse_args().areas) or known
    if unknown := chosen - known:
        parser.error(f"no area {min(unknown)}; there are {', '.join(sorted(known))}")

    tallies = [run_native(area) for area in sorted(chosen & native)]
    if "fuzz" in chosen:
        tallies.append(run_fuzz_entries())
    if chosen & system:
        tallies.append(run_scenes(sorted(chosen & system)))
    tally = total(tallies)
    print(f"{tally.passed} passed, {tally.failed} failed")
    sys.exit(1 if tally.failed else 0)


if __name__ == "__main__":
    main()
