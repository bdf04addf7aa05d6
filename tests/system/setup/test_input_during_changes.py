"""A click changes what the screen shows, and a key follows before the screen has caught up.

The picture of the screen is caught with the board stopped just after the key was given, so it
shows what the hand saw, however busy the host is. The key may act only on what it shows.
"""

import re
from dataclasses import dataclass
from typing import Callable

import pytest
from harness.boot_variables import timeout
from harness.places import FORM, TABS

CHANGE = re.compile(r"(.*) \[.*\]->\[.*\]")
POPUP = (480, 380, 840, 700)  # Where the list of System Language opens.


def enter_setup(machine):
    machine.press("del")
    return machine.wait_for_label("System Language", FORM)


# Each of these prepares a machine and says where to click.


def at_setup_entry(machine):
    machine.press("del")
    return machine.wait_for_label("Boot", TABS)


def while_advanced_slides_in(machine):
    enter_setup(machine)
    boot_tab = machine.find_label("Boot", TABS)
    machine.click_label("Advanced", TABS)
    return boot_tab


def on_advanced_tab(machine):
    enter_setup(machine)
    machine.click_label("Advanced", TABS)
    return machine.wait_for_label("CPU Configuration", FORM)


def at_system_language(machine):
    _, y = enter_setup(machine)
    return 650, y  # Its list box.


def at_label(label):
    def prepare(machine):
        enter_setup(machine)
        return machine.wait_for_label(label)

    return prepare


# And each of these tells whether the key has acted.


def saved_changes(machine, *keys):
    """The prompts of the change list that F10 offers after the keys, as saving records them."""
    machine.press(*keys, "f10")
    machine.press("enter")
    machine.wait_for_start()
    log = machine.variable("BiosEventLog")
    lines = log.decode("utf-16-le").split("\0") if log else []
    return [match[1] for line in lines if (match := CHANGE.fullmatch(line))]


def lists(prompt, *keys):
    return lambda machine: prompt in saved_changes(machine, *keys)


@dataclass
class Case:
    prepare: Callable
    key: str
    target: tuple  # What the key acts on: a label, and the box it is in.
    acted: Callable  # Asked once all is quiet.
    ends_on: tuple = ()  # A label that the screen shows at the end in any case.


CASES = {
    # Main's form fades out and Boot's slides in. Enter enables Fast Boot.
    "the first tab": Case(at_setup_entry, "enter", ("Fast Boot", FORM), lists("Fast Boot")),
    # The later click takes the place of the earlier one's change.
    "a tab during another's slide": Case(
        while_advanced_slides_in,
        "enter",
        ("Fast Boot", FORM),
        lists("Fast Boot"),
        ends_on=("Fast Boot", FORM),
    ),
    # Down goes from the way back to Virtualization, which the later keys enable.
    "a sub-form": Case(
        on_advanced_tab,
        "down",
        ("Virtualization", FORM),
        lists("Virtualization", "enter", "down", "enter"),
    ),
    # Down picks the next language; the page is then in French.
    "a list opening": Case(
        at_system_language,
        "down",
        ("Français", POPUP),
        lambda machine: machine.press("enter") or not machine.find_label("System Language", FORM),
    ),
    # Enter opens the language list.
    "Kiv Mode": Case(
        at_label("KivMode(F7)"),
        "enter",
        ("Kiv System Tuning", None),
        lambda machine: machine.find_label("Français"),
    ),
}


@pytest.mark.parametrize("case", CASES.values(), ids=CASES.keys())
def test_a_key_given_while_the_screen_lags_acts_only_on_what_it_showed(boot, case):
    machine = boot(variables=[timeout()])
    seen = machine.click_then_key(*case.prepare(machine), case.key)
    machine.settle()
    if case.ends_on:
        machine.wait_for_label(*case.ends_on)
    if not machine.find_label(*case.target, picture=seen):
        assert not case.acted(machine), f"{case.key} acted on what the screen did not show"
