"""Who gets into setup, and how."""

import pytest
from harness import Variable
from harness.boot_variables import (
    SETUP_ENTERED,
    SETUP_LEFT,
    WAIT_STARTS,
    boot_option,
    next_report,
    passwords,
    start_with_options,
    timeout,
)

BOTH_PASSWORDS = passwords(user="ABC", administrator="XYZ")


def start_with_one_option(boot, *variables, **options):
    return start_with_options(boot, lambda disk: [boot_option(1, disk), *variables], **options)


@pytest.mark.parametrize("key, status", [("del", 4), ("f2", 4), ("f8", 6)])
def test_a_hot_key_opens_setup_or_the_boot_menu(boot, key, status):
    machine = start_with_one_option(boot, timeout(), drivers=["setup_entry_watch"])
    machine.wait_for_signal(WAIT_STARTS)
    machine.press(key)
    seen = machine.wait_for_log(r"setup entry: status (\d), (.*)")
    # The graphical session may have announced itself by now.
    assert int(seen[1]) in (status, 5 if status == 4 else status)
    assert seen[2] == "1 form browser, beside the POST manager"
    machine.wait_for_log(SETUP_ENTERED)
    assert "boot report" not in machine.log


@pytest.mark.parametrize("key", ["del", "f8"])
def test_the_user_password_boots_but_opens_neither_setup_nor_the_menu(boot, key):
    machine = start_with_one_option(boot, BOTH_PASSWORDS, timeout())
    machine.wait_for_text("Enter Password")
    machine.type("abc")
    machine.wait_for_text("***")
    machine.press("enter")
    machine.wait_for_signal(WAIT_STARTS)
    assert machine.variable("SystemAccess") == b"\x01"
    machine.press(key)
    assert next_report(machine)[0] == 1
    assert next_report(machine)[0] == 1
    assert SETUP_ENTERED not in machine.log


def test_escape_costs_no_try_and_the_administrator_enters_setup(boot):
    machine = boot(variables=[BOTH_PASSWORDS, timeout()])
    machine.wait_for_text("Enter Password")
    machine.press("a", "esc", "esc", "esc", *2 * ("q", "enter", "enter"), *"xyz", "enter")
    machine.wait_for_signal(WAIT_STARTS)
    assert machine.variable("SystemAccess") == b"\x00"
    machine.press("del")
    machine.wait_for_log(SETUP_ENTERED)


def test_three_wrong_passwords_halt_the_machine(boot):
    machine = start_with_one_option(boot, BOTH_PASSWORDS, timeout(0))
    machine.wait_for_text("Enter Password")
    machine.press(*2 * ("q", "enter", "enter"), "q", "enter")
    machine.wait_for_log("status 80000002 03051001")
    machine.press(*"xyz", "enter", "del")
    machine.wait_for_idle()
    assert "Invalid Password" in machine.text()
    assert "boot report" not in machine.log and SETUP_ENTERED not in machine.log


def test_the_outside_provider_asks_for_the_password_and_shows_the_boxes(boot):
    def variables(disk):
        refused = boot_option(1, disk, file="refused.efi")
        return [refused, boot_option(2, disk), BOTH_PASSWORDS, timeout(0)]

    machine = start_with_options(
        boot, variables, settings={"ui_provider": 1}, drivers=["image_refuser"]
    )
    machine.wait_for_log("ui provider: Password to boot")
    machine.press(*"abc", "enter")
    machine.wait_for_log("ui provider: Secure Boot Violation")
    assert machine.variable("SystemAccess") == b"\x01"
    machine.press("enter")
    assert next_report(machine)[0] == 2


def test_a_fast_boot_skips_the_user_password(boot):
    not_insisting = Variable("CheckUserPSW", b"\0", "ef08280a-bc68-491b-ab3b-592562dae583", 3)
    variables = (BOTH_PASSWORDS, not_insisting, timeout(0))
    machine = start_with_one_option(boot, *variables, settings={"fast_boot": 1})
    assert next_report(machine)[0] == 1


@pytest.mark.parametrize("key, outcome", [("f1", SETUP_ENTERED), ("a", "boot report")])
def test_a_finding_of_the_self_test_offers_setup(boot, key, outcome):
    machine = start_with_one_option(boot, timeout(0), settings={"post_check": "error"})
    machine.wait_for_text("The CPU fan does not turn.")
    machine.press(key)
    assert machine.wait_for_log(f"boot report|{SETUP_ENTERED}")[0] == outcome


def reports(machine):
    return machine.log.count("boot report")


def wait_for_the_prompt(machine):
    """Keys typed before setup was given up are dropped with the console's input."""
    machine.wait_for_signal(SETUP_LEFT)
    machine.wait_for_text("No option to boot to.")
    machine.wait_for_idle()


# Without the board's pointer interface there is no graphical setup: F8 gives the text boot menu,
# and the order is tried once before the board waits for a key, never round and round.
def test_without_a_pointer_the_boot_menu_is_text_and_a_tried_order_waits_for_a_key(boot):
    def variables(disk):
        return [timeout(), boot_option(1, disk), boot_option(2, disk)]

    machine = start_with_options(boot, variables, without=["pointer"])
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("f8")
    machine.wait_for_text("Please select boot device:")
    assert "Enter Setup" not in machine.text()
    machine.press("down", "enter")
    assert [next_report(machine)[0] for _ in range(2)] == [2, 1]
    wait_for_the_prompt(machine)
    assert reports(machine) == 2

    for key, tried in (("a", 4), ("del", 6)):
        machine.press(key)
        assert [next_report(machine)[0] for _ in range(2)] == [1, 2]
        wait_for_the_prompt(machine)
        assert reports(machine) == tried
