"""F3: the favourites are chosen, stored, deleted and recovered, across restarts."""

from harness.boot_variables import timeout
from harness.places import FORM, TABS

FAVOURITES = (624, 108, 1006, 465)
BUTTONS = (400, 700, 1024, 756)
RECORD_SIZE = 6
DEFAULTS = 16


def open_editor(machine):
    machine.press("f3")
    machine.wait_for_label("Setup Tree Map")


def save_and_come_back(machine):
    machine.press("esc", "f10", "enter")
    machine.wait_for_start()
    machine.press("del")
    machine.wait_for_label("System Language", FORM)


def test_a_favourite_is_stored_once_and_the_list_can_be_deleted_and_recovered(boot):
    machine = boot(variables=[timeout()])
    machine.press("del")
    open_editor(machine)
    machine.press("enter", "enter")
    machine.wait_for_label("System Date", FAVOURITES)
    save_and_come_back(machine)
    stored = machine.find_variable("Pinny")
    assert stored.attributes == 7
    assert len(stored.data) == (DEFAULTS + 1) * RECORD_SIZE
    assert stored.data[-2:] == b"\x14\x27"
    machine.click_label("Pinny List", TABS)
    machine.wait_for_label("Overclock Tuner", FORM)
    machine.press("end")
    machine.wait_for_label("System Date", FORM)

    open_editor(machine)
    machine.click_label("Delete All", BUTTONS)
    save_and_come_back(machine)
    assert machine.variable("CheckFavDelAll") == b"\x01"
    assert machine.find_variable("Pinny") is None

    open_editor(machine)
    machine.press("enter")
    save_and_come_back(machine)
    assert machine.variable("Pinny") == stored.data[-RECORD_SIZE:]

    open_editor(machine)
    machine.click_label("Recover Default", BUTTONS)
    machine.wait_for_label("Overclock Tuner", FAVOURITES)
    save_and_come_back(machine)
    assert machine.variable("Pinny") == stored.data[:-RECORD_SIZE]
