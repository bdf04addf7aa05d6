"""The `boot` fixture, which every scene starts its machines with."""

import re
import shutil

import pytest
from harness import BUILD, Machine

EVIDENCE = BUILD.parent / "failed-scenes"
LOG_TAIL_LINES = 40


@pytest.fixture
def boot(request, tmp_path):
    """Powers a new machine on; tests/README.md lists the arguments."""
    machines = request.node.machines = []

    def start(variables=(), settings=None, hold=False, **options):
        machine = Machine(tmp_path / f"machine{len(machines)}", **options)
        machines.append(machine)
        machine.power_on(hold=True)
        for name, value in (settings or {}).items():
            machine.set_setting(name, value)
        for variable in variables:
            machine.set_variable(variable)
        if not hold:
            machine.resume()
        return machine

    yield start
    for machine in machines:
        machine.power_off()
        shutil.rmtree(machine.folder)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    report = (yield).get_result()
    if call.when == "call" and report.failed:
        for machine in getattr(item, "machines", []):
            folder = EVIDENCE / re.sub(r"\W", "_", item.name) / machine.folder.name
            machine.save_evidence(folder)
            tail = "\n".join(machine.log.splitlines()[-LOG_TAIL_LINES:])
            report.sections.append((f"screen and log are in {folder}", tail))
