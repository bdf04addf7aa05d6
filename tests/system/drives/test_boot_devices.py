"""Legacy devices, signed images and the names of disks."""

import struct

import pytest
from disk_image import DiskImage
from harness import Variable
from harness.boot_variables import (
    WAIT_STARTS,
    boot_option,
    next_report,
    report_disk,
    start_with_options,
    timeout,
    words,
)
from harness.places import FORM, TABS

HARD_DISK, CD_ROM = 2, 3
DISABLED = 0xFF00  # Set in an entry of a LegacyDevOrder group that is not to boot.
# Priorities of the legacy BIOS's table, as its log shows them: the lowest boots first.
IGNORED, DO_NOT_BOOT = "FFFF", "FFFC"


def open_boot_tab(machine):
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("del")
    machine.click_label("Boot", TABS)


def group(kind, *entries):
    return struct.pack("<IH", kind, 2 + 2 * len(entries)) + words(*entries)


def test_the_legacy_order_chosen_in_setup_reaches_the_legacy_bios(boot):
    machine = boot(
        variables=[timeout()],
        settings={"legacy_bios": "1"},
        sata=[{}, {}, {}],
        qemu_options=["-device", "ide-cd,bus=ide.4"],
    )
    open_boot_tab(machine)
    assert machine.variable("LegacyDevOrder") == group(HARD_DISK, 1, 2, 3) + group(CD_ROM, 4)
    machine.click_label("Hard Drive BBS Priorities", FORM)
    machine.wait_for_label("P2: QEMU HARDDISK", FORM)
    machine.press(
        "down", "enter", "down", "down", "enter"
    )  # The first and the third disk change places.
    machine.press("down", "down", "enter", "end", "enter")  # The last one disabled.
    machine.press("f10", "enter")
    machine.wait_for_start()
    disks = group(HARD_DISK, 3, 2, DISABLED | 1)
    assert machine.variable("LegacyDevOrder") == disks + group(CD_ROM, 4)

    machine.set_variable(timeout(0))
    machine.reset()
    priorities = machine.wait_for_log(r"legacy boot: type 2, priorities (.*)")[1]
    # By table entry: 0 is passed over, the disabled disk 1 may not boot, disk 3 boots first.
    assert priorities.split() == [IGNORED, DO_NOT_BOOT, "1", "0", "2"]


def test_secure_boot_refuses_an_unsigned_image_and_setup_knows_the_keys(boot):
    machine = start_with_options(
        boot,
        lambda disk: [timeout(0), boot_option(1, disk), boot_option(2, disk)],
        secure_boot=True,
    )
    for _ in range(2):
        machine.wait_for_log("status 00000001 03051001")
        machine.wait_for_text("Secure Boot Violation")
        machine.press("enter")
        machine.wait_for_log("status 80000002 03051002")
    assert "boot report" not in machine.log

    machine.wait_for_label("System Language", FORM)
    machine.press("f2", "enter")
    enrolled = [
        machine.variable(key) is not None for key in ("dbx", "dbt", "dbr", "db", "KEK", "PK")
    ]
    assert enrolled[3:] == [True] * 3
    machine.wait_until(
        lambda: list(map(bool, machine.variable("SecureVarPresent") or b"")) == enrolled
    )


def test_the_boot_menu_boots_the_order_after_escape_and_marks_a_choice(boot):
    def variables(disk):
        options = [boot_option(1, disk, active=False), boot_option(2, disk), boot_option(3, disk)]
        return [timeout(), *options, Variable("BootOrder", words(3, 2, 1))]

    machine = start_with_options(boot, variables)
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("f8")
    machine.wait_for_label("Please select boot device:")
    machine.press("esc")
    assert [next_report(machine)[0], next_report(machine)[0]] == [3, 2]

    machine.reset()
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("f8")
    machine.wait_for_label("Please select boot device:")
    machine.press("enter")
    next_report(machine)
    assert machine.variable("BbsPopupCalled") == bytes.fromhex("AA55AA55")


# Port 1 of that controller is wired to the M.2 connector; port 4 is a SATA connector like port 2.
@pytest.mark.parametrize("port, label", [(2, "SATA6G_3"), (4, "SATA6G_5")])
def test_an_option_on_a_board_port_carries_its_label(boot, tmp_path, port, label):
    disk = DiskImage.create(tmp_path / "board-port.img", report_disk())
    machine = boot(
        variables=[timeout(), boot_option(1, disk)],
        qemu_options=[
            *("-device", "ahci,id=board,addr=0x11"),
            *("-drive", f"if=none,id=labelled,format=raw,file={disk.path}"),
            *("-device", f"ide-hd,drive=labelled,bus=board.{port}"),
        ],
    )
    open_boot_tab(machine)
    machine.wait_for_label(label, FORM)
