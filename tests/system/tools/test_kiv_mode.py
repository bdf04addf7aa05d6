"""Kiv Mode: the readings, the tuning choice and the boot order."""

import struct

from harness import Variable
from harness.boot_variables import boot_option, start_with_options, timeout, words

BOARD = {
    "memory_mb": 16384,
    "cpu_temperature": 450,
    "core_voltage": 1631,
    "cpu_fan": 800,
    "chassis_fan": 0,
    "disk_options": 0,
}
INFORMATION = (12, 120, 319, 268)
CPU_TEMPERATURE = (330, 125, 500, 165)
CORE_VOLTAGE = (530, 125, 700, 165)
CPU_FAN_SPEED = (80, 550, 195, 586)
CPU_FAN_IMAGE = (25, 534, 73, 582)
CHASSIS_FAN_IMAGE = (202, 534, 250, 582)
TUNING_NAME = (762, 276, 965, 308)
NEXT_ARROW = (983, 292)
ACTIVE_AND_HIDDEN = 9
START_IN_KIV_MODE = 450
TUNING_CHOICE = 451
AUTOMATIC_TUNING, POWER_SAVING = 15, 20  # In VARSTORE_OCMR_SETTINGS_NAME.


def options(disk):
    states = {1: True, 2: ACTIVE_AND_HIDDEN, 3: True, 4: True}
    made = [boot_option(number, disk, active=state) for number, state in states.items()]
    return [timeout(), *made, Variable("BootOrder", words(*states))]


def is_red(picture):
    return any(red > 200 and green < 60 for red, green, _ in picture.convert("RGB").getdata())


def test_readings_tuning_and_boot_order(boot):
    machine = start_with_options(boot, options, settings=BOARD)
    machine.wait_for_idle()
    setup = machine.find_variable("Setup")
    setup.data = setup.data[:START_IN_KIV_MODE] + b"\1" + setup.data[START_IN_KIV_MODE + 1 :]
    machine.set_variable(setup)
    machine.press("del")

    machine.wait_for_label("3600 MHz", INFORMATION)
    machine.wait_for_label("16384 MB (DDR4 2400MHz)", INFORMATION)
    machine.wait_for_label("800 RPM", CPU_FAN_SPEED)
    machine.wait_for_label("45°C", CPU_TEMPERATURE)
    before = machine.screenshot(settle=False)
    assert is_red(before.crop(CORE_VOLTAGE))
    machine.wait_for_screen(lambda now: now.crop(CPU_FAN_IMAGE) != before.crop(CPU_FAN_IMAGE))
    after = machine.screenshot(settle=False)
    assert after.crop(CHASSIS_FAN_IMAGE) == before.crop(CHASSIS_FAN_IMAGE)

    machine.click(*NEXT_ARROW)
    machine.wait_for_label("Optimal", TUNING_NAME)
    machine.drag((860, 506), *((860, y) for y in range(490, 399, -18)))
    machine.hold_next_start()
    machine.press("f10", "enter")
    machine.wait_for_start()

    assert machine.variable("Setup")[TUNING_CHOICE] == 2
    tuning = machine.variable("VARSTORE_OCMR_SETTINGS_NAME")
    assert (tuning[AUTOMATIC_TUNING], tuning[POWER_SAVING]) == (1, 0)
    order = [number for (number,) in struct.iter_unpack("<H", machine.variable("BootOrder"))]
    assert [number for number in order if number in (1, 2, 3, 4)] == [4, 2, 1, 3]
