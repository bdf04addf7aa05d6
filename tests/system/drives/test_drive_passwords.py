"""A disk's passwords: asked for at POST, and set and cleared in setup."""

import hashlib

from harness import Variable
from harness.boot_variables import (
    WAIT_STARTS,
    boot_option,
    next_report,
    start_with_options,
    timeout,
)
from harness.service import BOOT_TIME
from harness.places import DIALOG, FORM

DRIVE_MEMORY = "9c4b61e7-d305-48fa-b72e-1f86a0c5d493"
NON_VOLATILE = 1


def held_by_drive(user="", master=""):
    """The drive keeps a digest of each password, or zeros for none."""

    def digest(text):
        return hashlib.sha256(text.encode().ljust(33, b"\0")).digest() if text else bytes(32)

    return digest(user) + digest(master)


def start(boot, *variables, **options):
    return start_with_options(boot, lambda disk: [boot_option(1, disk), *variables], **options)


def start_locked(boot):
    passwords = held_by_drive("ABC", "XYZ")
    machine = start(
        boot,
        timeout(0),
        Variable("DrivePasswords0", passwords, DRIVE_MEMORY, BOOT_TIME | NON_VOLATILE),
    )
    machine.wait_for_text("Enter User password:")
    return machine


def enter(machine, *texts):
    for text in texts:
        machine.type(text)
        machine.press("enter")


def open_user_password(machine):
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("del")
    for row in ("Security", "QEMU HARDDISK", "Set User Password"):
        machine.click_label(row, FORM)
    machine.wait_for_label("Confirm", DIALOG)


def test_the_user_password_opens_the_disk_which_is_frozen_before_it_boots(boot):
    machine = start_locked(boot)
    assert "P0:QEMU HARDDISK" in machine.text()
    machine.wait_for_text("Press ESC To Enter Master Password")
    enter(machine, "abc")
    machine.wait_for_log("drive 0: unlocked")
    machine.wait_for_log("drive 0: frozen")
    assert next_report(machine)[0] == 1


def test_five_wrong_passwords_leave_the_disk_locked(boot):
    machine = start_locked(boot)
    enter(machine, *3 * ("xyz", ""))
    machine.wait_for_text("Enter Master password:")
    enter(machine, "abc", "", "abc")
    machine.wait_for_text("Invalid Password. HDD is Locked")
    machine.press("enter")
    machine.wait_for_log("status 80000002 03051004")
    machine.wait_for_log("status 80000002 03051002")
    assert "boot report" not in machine.log


def test_a_password_set_in_setup_is_asked_for_and_can_be_cleared(boot):
    machine = start(boot, timeout())
    open_user_password(machine)
    enter(machine, "open", "OPEN", "")
    machine.wait_until(lambda: machine.variable("DrivePasswords0") == held_by_drive("OPEN"))
    assert "O\0P\0E\0N".encode() not in machine.variable("IDESecDev")
    machine.press("f10", "enter")
    machine.wait_for_log("drive 0: command EF, feature 90, count 6")
    machine.wait_for_start()

    machine.wait_for_text("Enter User password:")
    enter(machine, "open")
    open_user_password(machine)
    enter(machine, "open", "", "", "")
    machine.wait_until(lambda: machine.variable("DrivePasswords0") == held_by_drive())


def test_a_disk_that_refuses_a_password_is_not_reported_as_secured(boot):
    machine = start(boot, timeout(), settings={"drive_refuses_passwords": "1"})
    open_user_password(machine)
    enter(machine, "open", "open", "")
    machine.wait_for_label("Invalid Password", DIALOG)
    assert machine.variable("DrivePasswords0") is None


def test_a_password_set_changed_and_cleared_in_setup_leaves_no_trace(boot):
    secret, replacement = "qzvkxwjmht", "bnrfydpgcs"
    machine = start(boot, timeout())
    open_user_password(machine)
    enter(machine, secret, secret, "")
    held = held_by_drive(secret.upper())
    machine.wait_until(lambda: machine.variable("DrivePasswords0") == held, "the drive's password")
    machine.wait_until(lambda: machine.find_label("Confirm", DIALOG) is None, "the dialog to close")
    assert machine.traces_in_ram(secret) == {}

    machine.press("f10", "enter")
    machine.wait_for_text("Enter User password:")
    enter(machine, secret)
    open_user_password(machine)
    enter(machine, secret, replacement, replacement, "")
    held = held_by_drive(replacement.upper())
    machine.wait_until(lambda: machine.variable("DrivePasswords0") == held, "the new password")
    machine.wait_until(lambda: machine.find_label("Confirm", DIALOG) is None, "the dialog to close")
    assert machine.traces_in_ram(secret) == {}
    assert machine.traces_in_ram(replacement) == {}

    machine.press("enter")  # The row is still focused.
    machine.wait_for_label("Confirm", DIALOG)
    enter(machine, replacement, "", "", "")
    machine.wait_until(lambda: machine.variable("DrivePasswords0") == held_by_drive())
    machine.wait_until(lambda: machine.find_label("Confirm", DIALOG) is None, "the dialog to close")
    assert machine.traces_in_ram(replacement) == {}
