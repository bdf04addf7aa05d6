"""How much of the stack that every driver runs on has been used, after the largest page and the
deepest nesting of dialogs."""

from figures import report
from harness.boot_variables import timeout
from harness.places import DIALOG, FORM, TABS

KIB = 1 << 10
SAVED_BOX = (200, 229, 1024, 400)


def test_stack(boot):
    machine = boot(variables=[timeout()], usb=[{}])
    machine.press("del")
    # The largest form, scrolled to its end.
    machine.click_label("Monitor", TABS)
    machine.press("end")
    machine.settle()
    # A list over a form, and the question that the list's last row asks.
    machine.click_label("Tuning", TABS)
    machine.click_label("DRAM Timing Control", FORM)
    machine.press("end", "enter", "down", "enter")
    machine.wait_for_label("Save configuration and exit?", DIALOG)
    machine.press("esc")
    # A password dialog, and a message over it.
    machine.click_label("Main", TABS)
    machine.click_label("Security", FORM)
    machine.click_label("Administrator Password", FORM)
    for text in ("abc", "abd"):
        machine.type(text)
        machine.press("enter")
    machine.press("enter")
    machine.wait_for_label("Invalid Password", DIALOG)
    machine.press("enter", "esc")
    # A page over setup, a dialog over the page and a message over that.
    machine.click_label("Tools", TABS)
    machine.click_label("Kesto Profile")
    machine.press("ctrl+f2")
    machine.type("deep")
    machine.press("enter")
    machine.wait_for_label("BIOS settings saved successfully!", SAVED_BOX)
    _, deepest = machine.stack()
    report("stack_kib", deepest / KIB, 64)
