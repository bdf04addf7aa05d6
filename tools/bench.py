"""Runs the benchmarks, prints each figure beside its bound, and writes build/bench.json."""

import argparse
import json
import os
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RESULTS = ROOT / "build" / "bench.json"
FIGURE = re.compile(r"^figure (\w+) (\S+) (\S+)$", re.MULTILINE)
PYTHON_PATH = "tests/system:tests/bench:tools"


def command_for(source: Path) -> list:
    if source.suffix == ".cpp":
        return [f"build/bench/{source.stem}"]
    # The scenes' settings and their fixtures, which lie in another folder.
    scenes = ["-c", "tests/system/pytest.ini", "-p", "conftest"]
    return [sys.executable, "-B", "-m", "pytest", "-q", "-s", *scenes, source]


def measure(source: Path, figures: dict) -> bool:
    """Adds one benchmark's figures. A missed bound is shown, but is no failure."""
    result = subprocess.run(
        command_for(source),
        cwd=ROOT,
        env=os.environ | {"PYTHONPATH": PYTHON_PATH},
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        errors="replace",
    )
    found = FIGURE.findall(result.stdout)
    for name, value, bound in found:
        figures[name] = round(float(value), 3)
        verdict = "" if float(value) <= float(bound) else "  MISSED"
        print(f"{name:24} {figures[name]:10.3f}   at most {float(bound):g}{verdict}", flush=True)
    if result.returncode != 0 or not found:
        print(f"{result.stdout}\n{source.name} failed", flush=True)
        return False
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("names", nargs="*", help="run only <name>_bench; other figures are kept")
    chosen = {f"{name}_bench" for name in parser.parse_args().names}
    sources = sorted((ROOT / "tests" / "bench").glob("*_bench.*"))
    if unknown := chosen - {source.stem for source in sources}:
        parser.error(f"there is no {min(unknown)}")

    figures = json.loads(RESULTS.read_text()) if chosen and RESULTS.exists() else {}
    ran = [measure(source, figures) for source in sources if not chosen or source.stem in chosen]
    RESULTS.write_text(json.dumps(figures, indent=2, sort_keys=True) + "\n")
    sys.exit(0 if all(ran) else 1)


if __name__ == "__main__":
    main()
