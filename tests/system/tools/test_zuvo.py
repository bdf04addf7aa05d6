"""F6: a fan profile reaches the chip at once, and the settings with the save."""

import re

from harness.boot_variables import timeout

PROFILES = (280, 576, 944, 640)


def cpu_fan_registers(machine):
    writes = dict(re.findall(r"fan chip (\d:\w\w) = (\w\w)", machine.log))
    names = ["0:60", "0:61", "0:62", "0:63", "0:64", "2:10", "2:11"]
    return " ".join(writes.get(name, "--") for name in names)


def test_profiles_are_programmed_and_saved(boot):
    machine = boot(variables=[timeout()])
    machine.press("del", "f6")
    machine.wait_for_label("Optimize All")
    machine.press("enter")
    machine.wait_for_log("fan chip 0:0A = 00")
    assert cpu_fan_registers(machine) == "80 1E 46 3C 18 3C BC"

    machine.click_label("Full Speed", PROFILES)
    machine.wait_for_log("fan chip 0:63 = FF")
    assert machine.variable("Zuvo")[0] == 1
    machine.press("esc", "f10", "enter")
    machine.wait_for_start()
    assert machine.variable("Zuvo")[0] == 0
