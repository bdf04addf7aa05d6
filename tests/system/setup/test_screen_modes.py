"""The graphical setup at each mode that the board offers, and the pointer over its forms."""

import re

import pytest

from harness.boot_variables import timeout
from harness.places import FORM, TABS

MODES = ((800, 600), (1024, 768), (1280, 1024), (1920, 1080))
DESIGN = (1024, 768)
CLOCK = (840, 0, 1024, 80)
MONITOR = (844, 80, 1024, 688)
TIME = re.compile(r"\b\d\d:\d\d\b")
PANEL = (0x1E, 0x22, 0x29)
# Inside the rows of a form, left of their prompts.
ROW_LEFT = 30


def scaled(box, mode):
    across, down = mode[0] / DESIGN[0], mode[1] / DESIGN[1]
    left, top, right, bottom = box
    return (int(left * across), int(top * down), int(right * across), int(bottom * down))


def time_on_one_line(machine, mode):
    def lines_with_a_time():
        return [line for line in machine.read_screen(scaled(CLOCK, mode)) if TIME.search(line)]

    # Reading forgives small slips, not every one: a digit may come out wrong in one picture.
    machine.wait_until(lambda: len(lines_with_a_time()) == 1, "the time on one line")


@pytest.mark.parametrize("mode", MODES, ids=lambda mode: f"{mode[0]}x{mode[1]}")
def test_the_header_clock_and_the_monitor_show_whole(boot, mode, tmp_path):
    machine = boot(variables=[timeout()], settings={"display_modes": f"{mode[0]}x{mode[1]}"})
    machine.press("del")
    machine.wait_for_label("System Language")
    assert machine.screen_size == mode
    # The time stands on one line beside the date.
    time_on_one_line(machine, mode)
    for text in ("Temperature", "Core Voltage", "Capacity"):
        machine.wait_for_label(text, scaled(MONITOR, mode))
    machine.screenshot().save(tmp_path / "advanced.png")

    machine.press("f7")
    machine.wait_for_label("Boot Priority")
    time_on_one_line(machine, mode)
    machine.screenshot().save(tmp_path / "kiv.png")


def test_the_row_under_the_pointer_lights_up_after_a_click_on_a_tab(boot):
    machine = boot(variables=[timeout()])
    machine.press("del")
    machine.wait_for_label("System Language", FORM)
    boot_tab = machine.wait_for_label("Boot", TABS)
    machine.click(*boot_tab)
    row = machine.wait_for_label("Secure Boot", FORM)
    machine.click_label("Main", TABS)
    machine.wait_for_label("System Language", FORM)
    machine.settle()  # Main has come to rest before Boot is clicked.
    # The pointer comes down onto the form while it is still sliding in.
    machine.click(*boot_tab)
    machine.move_pointer(*row)
    assert machine.screenshot().getpixel((ROW_LEFT, row[1])) == PANEL
