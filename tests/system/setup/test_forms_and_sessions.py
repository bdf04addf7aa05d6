"""Rows, lists and other drivers' forms in the graphical setup, and its ways in and out."""

import re
import struct

from emulator import ISOLATED_NETWORK
from harness import Variable
from harness.boot_variables import (
    SETUP_ENTERED,
    SETUP_LEFT,
    WAIT_STARTS,
    boot_option,
    next_report,
    start_with_options,
    timeout,
    words,
)
from harness.places import DIALOG, FORM, TABS

PATH = (40, 132, 840, 168)
HELP = (0, 598, 840, 688)
VALUE_COLUMN = 700

TUNING_TAB = ["right"]
ADVANCED_TAB = ["right"] * 2
BOOT_TAB = ["right"] * 4
EXIT_TAB = ["right"] * 6
BOARD_ROWS_OF_ADVANCED = 8

# A card whose option ROM publishes forms of its own (Debian's ipxe-qemu).
IPXE_CARD = ["-device", "virtio-net-pci,romfile=/usr/lib/ipxe/qemu/efi-virtio.rom"]

LEGACY_USB = 80
USB_DEVICES_AT_START = 83
PERFORMANCE_BIAS = 8
MEMORY_TRAINING = 40
HIDDEN = 8
BOOT_URI = "http://192.0.2.1/a.efi"
SAVE_ENDED = "d84beff0-159a-4b60-9ab9-ac5c474bd3b1"
ORDER_CHANGED = "1b6bc809-c986-4937-934f-1ea58622fe50"


def enter_setup(machine, *keys):
    machine.press("del", *keys)
    machine.settle()
    return machine


def save_and_reset(machine):
    machine.press("f10", "enter")
    machine.wait_for_start()


def test_rows_follow_a_switch_and_an_invalid_choice_is_repaired(boot):
    machine = boot(variables=[timeout()])
    machine.wait_for_idle()
    setup = machine.find_variable("Setup")
    setup.data = setup.data[:USB_DEVICES_AT_START] + b"\5" + setup.data[USB_DEVICES_AT_START + 1 :]
    machine.set_variable(setup)
    enter_setup(machine, *ADVANCED_TAB, "down", "down", "enter", "down")
    machine.wait_for_label("All Devices", FORM)
    machine.wait_for_label("USB Mass Storage Support", FORM)
    machine.wait_for_label("Let systems without USB drivers", HELP)

    machine.press("enter")
    assert not machine.find_label("USB Mass Storage Support", FORM)
    # The greyed row is still there, and the focus passes it.
    _, y = machine.wait_for_label("XHCI Hand-off", FORM)
    assert max(machine.screenshot().crop((0, y - 8, 300, y + 8)).convert("L").getdata()) < 200
    machine.press("down")
    machine.wait_for_label("Which USB devices are set up", HELP)

    save_and_reset(machine)
    saved = machine.variable("Setup")
    assert (saved[LEGACY_USB], saved[USB_DEVICES_AT_START]) == (0, 1)


def three_options(disk):
    options = [boot_option(number, disk) for number in (1, 2, 3)]
    return [timeout(), *options, Variable("BootOrder", words(1, 2, 3))]


def test_the_boot_popup_boots_the_choice_or_the_first_option(boot):
    machine = start_with_options(boot, three_options, settings={"disk_options": 0})
    machine.press("f8")
    for text in ("Please select boot device:", "Option 3", "Enter Setup"):
        machine.wait_for_label(text, DIALOG)
    machine.press("down", "enter")
    assert next_report(machine)[0] == 2

    machine.reset()
    machine.press("f8", "down", "esc")
    assert next_report(machine)[0] == 1


def test_a_hidden_option_gets_no_row_and_an_override_boots(boot):
    def second_hidden(disk):
        return [*three_options(disk), boot_option(2, disk, active=1 | HIDDEN)]

    machine = start_with_options(boot, second_hidden, settings={"disk_options": 0})
    enter_setup(machine, *BOOT_TAB, "end")
    lines = machine.read_screen(FORM)
    assert sum("Boot Option #" in line for line in lines) == 2
    machine.press("enter")
    assert next_report(machine)[0] == 3


def link_rows(screen):
    """The middle of each row below the path that starts with an arrow in the accent colour."""

    def has_arrow(y):
        pixels = screen.crop((24, y, 38, y + 1)).getdata()
        return any(red < 90 and min(green, blue) > 190 for red, green, blue in pixels)

    lines = [y for y in range(PATH[3], FORM[3]) if has_arrow(y)]
    return [y + 4 for y in lines if y - 1 not in lines]


def visit_forms(machine):
    """Reads the form and every form below it, and returns their paths."""
    (path,) = machine.read_screen(PATH)
    assert path.startswith("Advanced")
    paths = [path]
    for y in link_rows(machine.screenshot()):
        prompt = " ".join(machine.read_screen((40, y - 14, 840, y + 14)))
        # These lead back, or into a file chooser that the stock firmware draws by itself.
        if re.search("Exit|[Ff]ile", prompt):
            continue
        machine.click(VALUE_COLUMN, y)
        paths += visit_forms(machine)
        machine.press("esc")
    return paths


def test_the_stock_drivers_forms_open_and_one_of_their_settings_is_kept(boot):
    above_add_ins = [*ADVANCED_TAB, *["down"] * (BOARD_ROWS_OF_ADVANCED - 1)]
    machine = enter_setup(boot(variables=[timeout()], network=ISOLATED_NETWORK), *above_add_ins)
    add_ins = []
    for _ in range(machine.variable("DynamicPageCount")[0]):
        machine.press("down", "enter")
        if machine.find_label("Initiator Name", FORM):  # Its driver opens no form without one.
            machine.press("down", *"iqn.2026.test", "enter")
        add_ins.append(visit_forms(machine))
        machine.press("esc")
    paths = [path for forms in add_ins for path in forms]
    assert len(set(paths)) == len(paths) >= 20

    # This driver keeps what is routed to it as a boot option.
    position = next(n for n, forms in enumerate(add_ins) if "HTTP Boot" in forms[0])
    machine.press(*["up"] * (len(add_ins) - 1 - position), "enter", "end", *BOOT_URI, "enter")
    save_and_reset(machine)
    machine.wait_for_idle()
    (number,) = struct.unpack("<H", machine.variable("BootOrder"))
    assert BOOT_URI.encode() in machine.variable(f"Boot{number:04X}")


def test_an_edit_in_a_cards_own_form_is_listed_and_its_refusal_is_reported(boot):
    machine = enter_setup(boot(variables=[timeout()], qemu_options=IPXE_CARD), *ADVANCED_TAB, "end")
    machine.click_label("iPXE", FORM)
    machine.click_label("MTU", FORM)
    machine.type("1400")
    machine.press("enter", "f10")
    machine.wait_for_label("MTU []->[1400]", DIALOG)
    assert not machine.find_label("You have not made any changes", DIALOG)
    machine.press("enter")
    machine.wait_for_label("Not all settings could be saved.", DIALOG)
    assert not machine.has_restarted


def test_send_form_opens_setup_three_times_and_the_page_follows_replaced_forms(boot):
    machine = boot(variables=[timeout()], drivers=["form_sender"])
    for expert in (True, False, True):
        machine.click_label("Show or Hide Expert Settings", FORM)
        machine.wait_for_label("Link Speed", FORM)
        assert bool(machine.find_label("Largest Frame", FORM)) == expert
        machine.press("esc")
        machine.wait_for_label("Quit without saving?", DIALOG)
        machine.press("enter")
        machine.wait_for_log("^send form: EFI_SUCCESS$")
    assert not machine.has_restarted


def test_the_pages_scale_to_a_large_screen(boot):
    machine = enter_setup(boot(variables=[timeout()], settings={"display_modes": "1920x1080"}))
    assert machine.screen_size == (1920, 1080)
    # One text from each edge of the page.
    for text in ("Pinny List", "Hardware Monitor", "System Language", "Search on FAQ", "Copyright"):
        machine.wait_for_label(text)
    machine.press("f10")
    machine.wait_for_label("Save configuration and reset?")


def test_an_owner_refuses_an_edit_and_asks_for_a_submit(boot):
    machine = enter_setup(boot(variables=[timeout()]), *TUNING_TAB)
    machine.press("down", "down", "enter", "down", "down", "enter")
    machine.wait_for_label("Balanced", FORM)
    machine.click_label("DRAM Timing Control", FORM)
    machine.press("end", "enter", "down", "enter")
    machine.wait_for_label("Save configuration and exit?", DIALOG)
    machine.press("enter")
    machine.wait_for_start()
    saved = machine.variable("VARSTORE_OCMR_SETTINGS_NAME")
    assert (saved[PERFORMANCE_BIAS], saved[MEMORY_TRAINING]) == (1, 1)


def test_user_defaults_are_saved_and_restored(boot):
    machine = boot(variables=[timeout()])
    enter_setup(machine, *ADVANCED_TAB, "down", "down", "enter", "down", "enter", *["right"] * 4)
    machine.click_label("Save as User Defaults", FORM)
    machine.press("enter")
    machine.wait_until(lambda: machine.variable("UserDefaults"), "the user's defaults")

    machine.reset()
    enter_setup(machine, *EXIT_TAB)
    assert machine.variable("Setup")[LEGACY_USB] == 1
    machine.click_label("Restore User Defaults", FORM)
    machine.press("enter")
    save_and_reset(machine)
    assert machine.variable("Setup")[LEGACY_USB] == 0


def test_a_device_is_repaired_from_its_health_row(boot):
    machine = enter_setup(boot(variables=[timeout()]), *ADVANCED_TAB)
    machine.click_label("Driver Health", FORM)
    machine.click_label("Drive Array Driver", FORM)
    machine.click_label("Repair Required", FORM)
    machine.wait_for_label("Both drives of the mirror hold the same data.", DIALOG)
    machine.press("enter")
    machine.wait_for_log("^drive array: repaired$")
    machine.wait_for_label("Healthy", FORM)


def test_without_a_pointer_driver_setup_is_passed_over(boot):
    machine = start_with_options(
        boot,
        lambda disk: [timeout(), boot_option(1, disk)],
        without=["pointer"],
    )
    machine.wait_for_signal(WAIT_STARTS)
    machine.press("del")
    assert next_report(machine)[0] == 1
    # The key was taken: setup was asked for and left before the first boot.
    log = machine.log.lower()
    assert -1 < log.find(f"signal {SETUP_LEFT.lower()}") < log.find("boot report")
    assert SETUP_ENTERED not in machine.log


def test_a_new_boot_order_is_stored_and_announced_once(boot):
    machine = start_with_options(boot, three_options, settings={"disk_options": 0})
    enter_setup(machine, *BOOT_TAB, *["down"] * 4)
    machine.press("enter", "down", "enter")  # The first two change places.
    machine.press("down", "down", "enter", "end", "enter")  # The third is disabled.
    machine.press("right", "right", *["down"] * 4)
    for _ in range(2):
        machine.press("enter", "enter")  # Save Changes.
        machine.wait_for_signal(SAVE_ENDED)
    assert machine.variable("BootOrder") == words(2, 1, 3)
    assert machine.variable("Boot0003")[0] & 1 == 0
    assert machine.log.count(ORDER_CHANGED) == 1


def test_an_order_chosen_with_the_pointer_is_listed_before_it_is_saved(boot):
    machine = start_with_options(boot, three_options, settings={"disk_options": 0})
    enter_setup(machine)
    machine.click_label("Boot", TABS)
    _, row = machine.wait_for_label("Boot Option #1", FORM)
    machine.click(VALUE_COLUMN, row)
    machine.click_label("Option 3 (QEMU HARDDISK)", (VALUE_COLUMN - 240, row + 16, 840, row + 160))
    machine.press("f10")
    machine.wait_for_label("Save configuration and reset?", DIALOG)
    lines = " ".join(machine.read_screen(DIALOG))
    assert "not made any changes" not in lines
    for position, old, new in ((1, 1, 3), (3, 3, 1)):
        assert re.search(rf"Boot Option #{position} \[Option {old} [^>]*->\[Option {new} ", lines)
    save_and_reset(machine)
    assert machine.variable("BootOrder") == words(3, 2, 1)


def shown_hour(machine, y):
    """The hour of the System Time row whose middle is at y."""
    for line in machine.read_screen((VALUE_COLUMN - 240, y - 14, 840, y + 14)):
        if found := re.search(r"\b(\d\d):\d\d:\d\d\b", line):
            return int(found[1])
    return None


# The picker of the form's last rows opens with Set and Cancel in sight, and is worked with the
# pointer alone: a click on a step button, the wheel over a field, a click on Set.
def test_the_time_is_set_with_the_pointer_alone(boot):
    machine = boot(variables=[timeout()])
    machine.press("del")
    _, y = machine.wait_for_label("System Time", FORM)
    hour = shown_hour(machine, y)
    assert hour is not None
    machine.click(VALUE_COLUMN - 180, y)
    set_button = machine.wait_for_label("Set", FORM)
    cancel_button = machine.find_label("Cancel", FORM)
    assert cancel_button and max(set_button[1], cancel_button[1]) < FORM[3] - 12
    hour_field = (set_button[0] - 11, set_button[1] - 79)
    machine.click(hour_field[0], hour_field[1] - 40)  # Its up button.
    machine.move_pointer(*hour_field)
    machine.scroll(2)
    machine.move_pointer(hour_field[0], FORM[1] + 20)
    machine.scroll(3)  # Over no field: nothing changes.
    machine.click(*set_button)
    machine.wait_until(lambda: machine.find_label("Set", FORM) is None, "the picker to close")
    _, y = machine.wait_for_label("System Time", FORM)
    assert shown_hour(machine, y) == (hour - 1) % 24
