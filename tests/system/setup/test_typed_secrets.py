"""A password that was typed is nowhere in memory once its dialog has closed."""

from harness import Variable
from harness.boot_variables import timeout
from harness.places import DIALOG, FORM

# Lower case, for what keeps a password keeps it in upper case: the setup's own fields, a drive.
SECRET = "qzvkxwjmht"
ENTER_UPDATER = Variable("EnterKivUpdate", b"\1", "96569704-FCF8-4D11-9972-95C0E1FF65B7", 3)
NETWORK_STACK_ON = Variable(
    "NetworkStackVar", b"\1" + bytes(7), "D1405D16-7AFC-4695-BB12-4145459D3695"
)
PANEL = (192, 160, 832, 584)


def test_the_setup_password_leaves_no_trace_declined_set_or_asked_for(boot):
    machine = boot(variables=[timeout()])
    machine.press("del")
    machine.wait_for_label("System Language", FORM)
    machine.press("down", "down", "down", "enter", "down", "enter")  # Past the date and the time.
    machine.wait_for_label("Confirm", DIALOG)
    machine.type(SECRET)
    machine.press("esc")
    machine.wait_for_label("Administrator Password", FORM)
    assert machine.traces_in_ram(SECRET) == {}

    machine.press("enter")
    machine.wait_for_label("Confirm", DIALOG)
    for _ in range(2):
        machine.type(SECRET)
        machine.press("enter")
    machine.press("enter")
    machine.wait_until(lambda: machine.find_label("Confirm", DIALOG) is None, "the dialog to close")
    assert machine.traces_in_ram(SECRET) == {}

    # Saved, it is asked for by the text prompt at the next entry.
    machine.press("f10", "enter")
    machine.wait_for_start()
    machine.press("del")
    machine.wait_for_text("Enter Password")
    machine.type(SECRET)
    machine.press("enter")
    machine.wait_for_label("System Language", FORM)
    assert machine.traces_in_ram(SECRET) == {}


def log_in(machine, secret):
    machine.press("down", "enter", "enter")  # By PPPoE.
    machine.type("user")
    machine.press("tab")
    machine.type(secret)


def test_the_pppoe_password_is_kept_only_while_setup_is_open(boot):
    machine = boot(variables=[timeout(), ENTER_UPDATER, NETWORK_STACK_ON])
    machine.wait_for_label("via Internet", PANEL)
    machine.press("down", "enter", "enter")
    declined = SECRET[::-1]
    log_in(machine, declined)
    machine.press("esc")
    machine.wait_for_label("PPPoE", PANEL)
    assert machine.traces_in_ram(declined) == {}

    log_in(machine, SECRET)
    machine.press("enter", "enter")
    machine.wait_for_label("Connection Failed.", PANEL)
    # One copy, with which the panel can connect again.
    assert machine.traces_in_ram(SECRET) == {"UTF-16": 1}
    machine.press("enter", "esc", "enter")  # Out of the updater, into setup.
    machine.wait_for_label("System Language", FORM)
    machine.press("esc", "enter")  # Out of setup, which ends the session.
    machine.wait_for_text("No option to boot to.")
    assert machine.traces_in_ram(SECRET) == {}
