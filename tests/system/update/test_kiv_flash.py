"""Updates as a person makes them, up to the start of the new firmware."""

from harness import Variable
from harness.boot_variables import passwords, report_disk, timeout
from harness.capsules import capsule, payload, staged, tampered

STORED = 3
UPDATE_VENDOR = "96569704-fcf8-4d11-9972-95c0e1ff65b7"
ENTER_UPDATER = Variable("EnterKivUpdate", b"\1", UPDATE_VENDOR, STORED)
NO_INTERNET_UPDATE = Variable(
    "SIBoardItemControl", bytes(29), "0024fd50-3bc1-436c-bddd-2c92515c1285", STORED
)
DIALOG = (200, 229, 1024, 400)
HEADER = (0, 56, 1024, 160)
EXIT_BUTTON = (935, 726)


def answer(machine, question):
    """With Yes or Ok, which has the focus."""
    machine.wait_for_label(question, DIALOG)
    machine.press("enter")


def read_file(machine):
    machine.press("enter")
    answer(machine, "Do you want to read this file?")


def lasting_state(machine):
    names = [name for name, _ in machine.variable_names() if name.startswith("Boot0")]
    return {name: machine.variable(name) for name in ["Setup", "BootOrder", *names]}


def test_after_refusals_a_good_capsule_is_flashed_and_runs(boot):
    good = capsule(lzma=True)
    files = {
        "A.CAP": b"",
        "B.CAP": capsule(without=["flash_driver"]),
        "C.CAP": tampered(capsule(version="6666")),
        "X.CAP": good,
        **report_disk(),
    }
    machine = boot(
        variables=[ENTER_UPDATER, NO_INTERNET_UPDATE, timeout()],
        settings={"flash_block_time": 12000},
        usb=[files],
    )
    machine.wait_for_label("File Path: fs0:\\", HEADER)
    assert machine.variable("EnterKivUpdate") == b"\0"
    before, old = lasting_state(machine), machine.flash_image()
    machine.press("esc")
    machine.wait_for_label("Do you want to leave Kiv Flash 3?", DIALOG)
    machine.press("esc")

    for complaint in ["Reading failed!", "is not a UEFI BIOS!", "is not a proper BIOS!"]:
        read_file(machine)
        answer(machine, complaint)
        machine.press("down")
    assert "driver 6666" not in machine.log and machine.flash_image() == old

    read_file(machine)
    machine.wait_for_label("Ver. 1100", DIALOG)
    answer(machine, "Do you really want to update BIOS?")
    machine.wait_for_log("flash: writing")
    machine.send_keys("esc", "enter")
    machine.send_click(*EXIT_BUTTON)
    machine.wait_for_log("flash: written")
    machine.wait_for_label("Update successfully! System will be reset!", DIALOG)
    machine.wait_for_start()
    assert machine.flash_image() == payload(good)

    machine.wait_for_log("flash: driver 1100 started")
    machine.press("del")
    machine.wait_for_label("BIOS Version 1100")
    assert lasting_state(machine) == before


def test_a_staged_capsule_is_flashed_without_a_key(boot):
    signed = capsule()
    machine = boot(settings=staged("X.CAP"), usb=[{"X.CAP": signed}])
    machine.wait_for_log("flash: written")
    machine.wait_for_start()
    machine.wait_for_log("flash: driver 1100 started")
    assert machine.flash_image() == payload(signed)


def test_setup_stays_behind_its_password_after_a_failed_staged_update(boot):
    machine = boot(settings=staged("MISSING.CAP"), variables=[passwords(administrator="SESAME")])
    answer(machine, "Update failed!")
    machine.press("esc")
    answer(machine, "Do you want to leave Kiv Flash 3?")
    machine.wait_for_text("Password")
    machine.type("sesame")
    machine.press("enter")
    machine.wait_for_label("Advanced Mode")


def test_leaving_the_recovery_mode_resets(boot):
    machine = boot(settings={"boot_mode": 32}, variables=[passwords(administrator="SESAME")])
    machine.wait_for_label("Kiv Flash 3 Utility")
    machine.press("esc")
    answer(machine, "Do you want to leave Kiv Flash 3?")
    machine.wait_for_start()


def test_with_nothing_to_boot_the_prompt_after_the_updater_takes_its_key(boot):
    machine = boot(variables=[ENTER_UPDATER, NO_INTERNET_UPDATE, timeout()])
    machine.wait_for_label("Kiv Flash 3 Utility")
    machine.press("esc")
    answer(machine, "Do you want to leave Kiv Flash 3?")
    machine.wait_for_label("System Language")
    machine.press("esc", "enter")  # Out of setup without saving.
    machine.wait_for_text("No option to boot to.")
    machine.press("down")
    machine.wait_for_label("System Language")


def test_under_secure_boot_an_unsigned_flash_driver_is_not_run(boot):
    signed = capsule()
    machine = boot(
        variables=[ENTER_UPDATER, NO_INTERNET_UPDATE, timeout()],
        usb=[{"X.CAP": signed}],
        secure_boot=True,
    )
    machine.wait_for_label("File Path: fs0:\\", HEADER)
    old = machine.flash_image()
    read_file(machine)
    answer(machine, "is not a proper BIOS!")
    # The running driver took the capsule; the firmware would not start the one inside it.
    assert "signature is not valid" not in machine.log
    assert "driver 1100" not in machine.log and machine.flash_image() == old


def test_without_a_running_flash_driver_nothing_in_a_file_is_run(boot):
    machine = boot(
        variables=[ENTER_UPDATER, NO_INTERNET_UPDATE, timeout()],
        usb=[{"A.CAP": tampered(capsule(version="6666")), "B.CAP": capsule()}],
        without=["flash_driver"],
    )
    machine.wait_for_label("File Path: fs0:\\", HEADER)
    old = machine.flash_image()
    for _ in range(2):
        read_file(machine)
        answer(machine, "is not a proper BIOS!")
        machine.press("down")
    assert "flash: driver" not in machine.log and machine.flash_image() == old
