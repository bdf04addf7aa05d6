"""Del, a change, F10: the dialogs of the graphical setup, worked from outside."""

import re

from harness.boot_variables import boot_option, next_report, start_with_options, timeout, words
from harness import Variable
from harness.places import DIALOG, FORM, TABS


VIRTUALIZATION = 64
MULTITHREADING = 65
ADMINISTRATOR_PASSWORD = slice(40, 80)


def enter_setup(machine):
    machine.press("del")
    machine.wait_for_label("System Language", FORM)
    return machine


def go_to_tab(machine, *keys):
    for key in keys:
        machine.press(key)
        machine.settle()


def shows(machine, *texts, box=DIALOG):
    for text in texts:
        machine.wait_for_label(text, box)


def differences(before, after):
    return {at: new for at, (old, new) in enumerate(zip(before, after)) if old != new}


def test_changes_by_keyboard_and_by_mouse_are_saved_and_logged(boot):
    machine = enter_setup(boot(variables=[timeout()]))
    before = machine.variable("Setup")
    machine.press("f10")
    shows(machine, "You have not made any changes to the BIOS settings.")
    machine.press("right", "enter")

    go_to_tab(machine, "right", "right")
    machine.press("enter", "down", "enter", "down", "enter", "f10", "esc", "f10")
    shows(machine, "Save & reset", "Save configuration and reset?", "Virtualization")
    machine.press("enter")
    machine.wait_for_start()
    assert differences(before, machine.variable("Setup")) == {VIRTUALIZATION: 1}
    log = machine.find_variable("BiosEventLog")
    assert log.attributes == 7
    assert re.fullmatch(
        r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d]\0Virtualization \[Disabled]->\[Enabled]\0",
        log.data.decode("utf-16-le"),
    )

    enter_setup(machine)
    machine.click_label("Last Modified")
    shows(machine, "Virtualization")
    machine.click_label("Cancel", DIALOG)
    machine.click_label("Advanced", TABS)
    machine.click_label("CPU Configuration", FORM)
    _, y = machine.wait_for_label("Simultaneous Multithreading", FORM)
    machine.click(570, y)  # The "Off" half of its switch.
    machine.click_label("Exit", TABS)
    machine.click_label("Save Changes & Reset", FORM)
    machine.click(585, 580)  # Ok.
    machine.wait_for_start()
    assert differences(before, machine.variable("Setup")) == {VIRTUALIZATION: 1, MULTITHREADING: 0}


def test_hot_keys_a_refused_save_and_leaving_without_one(boot):
    machine = start_with_options(
        boot, lambda disk: [timeout(), boot_option(1, disk), Variable("BootOrder", words(1))]
    )
    enter_setup(machine)
    before = machine.variable("Setup")
    machine.press("f1")
    shows(machine, "General Help", "ESC: Exit")
    machine.press("esc", "ctrl+f10", "f5")
    shows(machine, "Load Optimized Defaults?")
    machine.press("esc")

    # Low Standby Power and Power On by Clock rule each other out.
    go_to_tab(machine, "right", "right")
    machine.click_label("Power Management", FORM)
    shows(machine, "Advanced\\Power Management", box=FORM)
    machine.press("down", "enter", "down", "down", "enter", "f10", "enter")
    shows(machine, "Power On by Clock cannot work with Low Standby Power.")
    machine.press("enter")
    shows(machine, "Minute", box=FORM)
    machine.press("f2")
    shows(machine, "Load Previous Values?")
    machine.press("enter")
    shows(machine, "Power On by Clock", box=FORM)
    assert not machine.find_label("Minute", FORM)

    machine.press("enter", "esc", "esc")
    shows(machine, "Exit Without Saving", "Quit without saving?")
    machine.press("enter")
    assert next_report(machine)[0] == 1
    assert not machine.has_restarted
    assert machine.variable("Setup") == before
    assert "BiosEventLog" not in str(machine.variable_names())


def test_a_password_is_set_and_cleared(boot):
    def submit(*fields):
        for text in fields:
            machine.type(text)
            machine.press("enter")
        machine.press("enter")

    machine = enter_setup(boot(variables=[timeout()]))
    machine.press("down", "down", "down", "enter", "down", "enter")  # Past the date and the time.
    submit("abc", "ABC")
    go_to_tab(machine, "left", "left")
    machine.press("down", "down", "down", "down", "enter", "enter")  # Save Changes.
    machine.wait_until(lambda: any(machine.variable("KLORVXSetup")[ADMINISTRATOR_PASSWORD]))

    go_to_tab(machine, "right", "right")
    machine.press("enter")
    submit("", "new", "new")
    shows(machine, "Invalid Password")
    machine.press("enter")
    submit("abd", "", "")
    shows(machine, "Invalid Current Password. Retry?")
    machine.press("enter")
    submit("abc", "", "")
    shows(machine, "Clear Old Password. Continue?")
    machine.press("enter", "f10", "enter")
    machine.wait_for_start()
    assert machine.variable("KLORVXSetup")[ADMINISTRATOR_PASSWORD] == bytes(40)


def test_an_owners_boxes_are_graphical_only_during_the_session(boot):
    machine = start_with_options(
        boot,
        lambda disk: [timeout(), boot_option(1, disk), Variable("BootOrder", words(1))],
        drivers=["box_owner"],
    )
    enter_setup(machine)
    go_to_tab(machine, "right", "right")
    machine.press("end")
    machine.click_label("Boxes", FORM)
    machine.press("down")
    for keys, answer in (["f10", "enter"], 0), (["right", "enter"], 1), (["esc"], 1):
        machine.press("enter")
        shows(machine, "Run the long test?")
        machine.press(*keys)
        assert machine.wait_for_log(r"box answered (\d+)")[1] == str(answer)

    machine.press("down", "enter")
    for percent in 5, 99:
        machine.wait_for_log(f"progress at {percent}")
        shows(machine, f"Progress: {percent}%")
        machine.press("spc")

    machine.press("esc", "esc", "enter")
    machine.wait_for_text("Run the long test?")
