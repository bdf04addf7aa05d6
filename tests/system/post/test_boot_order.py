"""Which option starts, and when."""

import shutil
import struct
import time
from pathlib import Path

from harness.boot_variables import (
    SETUP_ENTERED,
    WAIT_ENDED,
    WAIT_STARTS,
    boot_flow,
    boot_option,
    key_option,
    next_report,
    start_with_options,
    timeout,
    words,
)
from harness import BUILD, Variable, image, linux_guest
from harness.places import DIALOG, FORM, TABS

F5 = 0x0F
WHITE_ON_RED = 0x4F  # A text attribute: the foreground in bits 0-3, the background in 4-7.
LINUX_FILE = "EFI/BOOT/BOOTX64.EFI"
LINUX_INIT = Path(__file__).parent / "guests/efibootmgr_init.sh"
LINUX_PROGRAMS = ["busybox", "efibootmgr"]
LINUX_BOOT_TIME = 120  # Seconds for Linux to reach its first process under emulation, when idle.
# What Linux logs when the firmware faults under it, or when efivarfs cannot write.
LINUX_FAULTS = r"Kernel panic|Oops|BUG:|Call Trace|EFI runtime service|efivars?: .*(?:fail|error)"
LINUX_FAULT_CONTEXT = 3000  # Characters of the log before the fault, to show with it.
LINUX_TIMEOUT_LINE = r"Timeout: (?P<seconds>\d+) seconds"


def test_the_order_is_completed_and_tried_up_to_the_first_inactive_option(boot):
    def variables(disk):
        yield boot_option(1, disk, options="root=1")
        yield boot_option(2, disk, options="fail")
        yield boot_option(3, disk, active=False)
        yield boot_option(4, disk)
        yield Variable("BootOrder", words(3, 1))

    machine = start_with_options(boot, variables)
    machine.wait_for_signal(WAIT_STARTS)
    started = time.monotonic()
    assert machine.variable("BootOrder") == words(1, 2, 4, 3)
    assert machine.variable("Timeout") == words(10)
    machine.wait_for_signal(WAIT_ENDED)
    assert time.monotonic() - started > 5

    assert next_report(machine) == (1, 'next none, options "root=1"')
    assert next_report(machine)[0] == 2
    machine.wait_for_log("status 80000002 03051003")
    assert next_report(machine)[0] == 4
    machine.wait_for_log(SETUP_ENTERED)
    assert machine.log.count("boot report") == 3
    assert machine.variable("BootCurrent") is None


def test_boot_next_is_used_once(boot):
    def variables(disk):
        options = [boot_option(1, disk), boot_option(2, disk)]
        return [*options, Variable("BootNext", words(2)), timeout(0)]

    machine = start_with_options(boot, variables)
    assert next_report(machine) == (2, 'next none, options ""')
    assert next_report(machine)[0] == 1


def test_a_bound_key_boots_its_option_until_that_changes(boot):
    def variables(disk):
        second = boot_option(2, disk)
        return [boot_option(1, disk), second, key_option(second, F5), timeout()]

    machine = start_with_options(boot, variables)
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("f5")
    assert next_report(machine)[0] == 2
    machine.wait_for_log(SETUP_ENTERED)

    machine.set_variable(boot_option(2, machine.sata[0], options="changed"))
    machine.reset()
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("f5", "del")
    assert machine.wait_for_log(f"boot report|{SETUP_ENTERED}")[0] == SETUP_ENTERED


def test_numbers_without_an_option_and_options_without_a_file_are_passed_over(boot):
    def variables(disk):
        yield boot_option(3, disk, file="gone.efi")
        yield boot_option(5, disk)
        yield Variable("BootOrder", words(1, 9, 3, 3, 5))
        yield Variable("BootNext", words(9))
        yield timeout(0)

    machine = start_with_options(boot, variables)
    machine.wait_for_log("status 80000002 03051002")
    assert next_report(machine)[0] == 5
    assert machine.variable("BootOrder") == words(3, 5)


def test_the_operating_system_asks_for_setup(boot):
    machine = boot(variables=[Variable("OsIndications", struct.pack("<Q", 5)), timeout()])
    machine.wait_for_log(SETUP_ENTERED)
    assert machine.variable("OsIndications") == struct.pack("<Q", 4)


def test_the_retry_flow_prompts_at_each_key_until_setup_is_asked_for(boot):
    machine = boot(variables=[boot_flow(5)])
    for prompts in (1, 2):
        machine.wait_until(lambda: machine.text().count("No option to boot to.") == prompts)
        machine.send_keys("a")
    machine.wait_until(lambda: machine.text().count("No option to boot to.") == 3)
    assert SETUP_ENTERED not in machine.log
    machine.send_keys("del")
    machine.wait_for_log(SETUP_ENTERED)


def test_a_refused_image_is_explained_and_the_next_option_starts(boot):
    def variables(disk):
        return [boot_option(1, disk, file="refused.efi"), boot_option(2, disk), timeout(0)]

    machine = start_with_options(boot, variables, drivers=["image_refuser"])
    machine.wait_for_text("Secure Boot Violation")
    machine.wait_for_text("Ok")
    assert machine.text_attribute("The system found unauthorized") == WHITE_ON_RED
    assert "03051002" not in machine.log
    machine.press("enter")
    machine.wait_for_log("status 80000002 03051002")
    assert next_report(machine)[0] == 2


def grub_disk(name):
    folder = BUILD / "disks" / name
    return {str(file.relative_to(folder)): file for file in folder.rglob("*") if file.is_file()}


def test_grub_starts_from_the_disk_and_after_its_exit_from_the_stick(boot):
    machine = boot(variables=[timeout(0)], sata=[grub_disk("sata")], usb=[grub_disk("usb")])
    machine.wait_for_text("Leave GRUB on the SATA disk")
    option = machine.variable(f"Boot{struct.unpack('<H', machine.variable('BootCurrent'))[0]:04X}")
    assert "UEFI OS\0".encode("utf-16-le") + b"\x04\x01" in option, "not a short-form path"

    machine.send_keys("c")
    machine.wait_for_text("grub>")
    machine.send_keys(*"exit", "enter")
    machine.wait_for_text("Leave GRUB on the USB stick")
    machine.send_keys("enter")
    machine.wait_for_log(SETUP_ENTERED)


def test_the_boot_menu_shows_a_name_in_any_script_and_ok_boots_the_highlighted_option(boot):
    # Enough options for the menu to scroll, and a long name that wraps beside its thumb.
    numbers = range(1, 13)

    def variables(disk):
        for number in numbers:
            description = "Δίσκος ディスク 디스크 磁盘 磁碟 " * 3 if number == 2 else None
            yield boot_option(number, disk, description=description)
        yield Variable("BootOrder", words(*numbers))
        yield timeout()

    machine = start_with_options(boot, variables, settings={"disk_options": 0})
    machine.press("f8")
    machine.wait_for_label("Option 3", DIALOG)
    machine.press("down")
    machine.click_label("Ok")
    assert next_report(machine)[0] == 2


def test_the_operating_system_and_setup_share_the_standard_timeout(boot):
    """The stock firmware overwrites Timeout at each start; the board keeps the last one written."""
    machine = boot(sata=[{"probe.efi": image("timeout_probe_app")}], hold=True)
    probe = boot_option(1, machine.sata[0], file="probe.efi", options="4")
    for variable in (probe, Variable("BootOrder", words(1)), timeout(1)):
        machine.set_variable(variable)
    machine.resume()
    assert machine.wait_for_log(r"timeout: read (\w+)")[1] == "1"
    machine.wait_for_log("timeout: wrote 4")

    machine.wait_for_start()
    machine.wait_for_signal(WAIT_STARTS)
    started = time.monotonic()
    machine.wait_for_signal(WAIT_ENDED)
    assert time.monotonic() - started > 3
    assert machine.wait_for_log(r"timeout: read (\w+)")[1] == "4"

    machine.wait_for_log("timeout: wrote 4")
    machine.wait_for_start()
    assert post_delay_in_setup(machine) == "4"
    machine.click_label("POST Delay Time (s)", FORM)
    machine.press("backspace")
    machine.type("6")
    machine.press("enter", "f10")
    machine.wait_for_label("POST Delay Time (s) [4]->[6]", DIALOG)
    machine.press("enter")
    assert machine.wait_for_log(r"timeout: read (\w+)")[1] == "6"


def post_delay_in_setup(machine):
    """Enters setup at the next wait and reads the POST delay that its Boot page shows."""
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("del")
    machine.settle()
    machine.click_label("Boot", TABS)
    machine.click_label("Boot Configuration", FORM)
    machine.wait_for_label("POST Delay Time (s)", FORM)
    rows = machine.read_screen(FORM)
    return rows[rows.index("POST Delay Time (s)") + 1]


def make_linux_initramfs(kernel, path):
    archive = linux_guest.start_initramfs(kernel, map(shutil.which, LINUX_PROGRAMS), LINUX_INIT)
    path.write_bytes(archive.trailer())


def linux_stick():
    """Debian's kernel, started by its EFI stub, with efibootmgr in its initramfs."""
    inputs = [Path(__file__), LINUX_INIT, *map(shutil.which, LINUX_PROGRAMS)]
    folder = BUILD.parent / "linux"
    vmlinuz, initramfs = linux_guest.guest_files(folder, ["efivarfs"], inputs, make_linux_initramfs)
    return {LINUX_FILE: vmlinuz, "initrd.img": initramfs}


def linux_says(machine, pattern):
    """The next match of `pattern` in Linux's log; a fault that Linux logs ends the wait at once."""
    match = machine.wait_for_log(f"(?P<said>{pattern})|{LINUX_FAULTS}", LINUX_BOOT_TIME)
    assert match["said"], machine.log[max(0, match.start() - LINUX_FAULT_CONTEXT) :]
    return match


def test_linux_sets_the_timeout_that_the_board_waits_and_setup_shows(boot):
    """efibootmgr writes Timeout through the runtime services at the kernel's virtual addresses."""
    machine = boot(usb=[linux_stick()], hold=True)
    # The kernel's console is the board's debug port, and it stays so after the screen's own.
    command_line = "initrd=\\initrd.img earlycon=uart8250,io,0xe9 keep_bootcon printk.devkmsg=on"
    file = LINUX_FILE.replace("/", "\\")
    linux = boot_option(1, machine.usb[0], file=file, options=f"{command_line} timeout=4")
    for variable in (linux, Variable("BootOrder", words(1)), timeout(1)):
        machine.set_variable(variable)
    machine.resume()
    assert linux_says(machine, LINUX_TIMEOUT_LINE)["seconds"] == "1"
    linux_says(machine, "efibootmgr read: 0")
    assert linux_says(machine, LINUX_TIMEOUT_LINE)["seconds"] == "4"
    linux_says(machine, "efibootmgr wrote: 0")

    machine.wait_for_start()
    machine.wait_for_signal(WAIT_STARTS)
    started = time.monotonic()
    machine.wait_for_signal(WAIT_ENDED)
    assert time.monotonic() - started > 3
    assert linux_says(machine, LINUX_TIMEOUT_LINE)["seconds"] == "4"
    linux_says(machine, "efibootmgr wrote: 0")

    machine.wait_for_start()
    assert post_delay_in_setup(machine) == "4"
