"""Screen capture, the language button, the clock and the boot menu."""

from harness import Variable
from harness.boot_variables import boot_option, next_report, start_with_options, timeout, words
from harness.places import FORM

DIALOG = (200, 216, 1024, 400)
CLOCK = (955, 38)
SAVE_BUTTON = (585, 538)


def test_the_screen_is_captured_and_the_language_changed(boot):
    machine = boot(variables=[timeout()], usb=[{"README.TXT": b"a stick"}])
    machine.press("del", "f12", "enter")
    machine.wait_for_label("Screen Capture Successfully", DIALOG)
    (name,) = (name for name in machine.usb[0].names() if name.endswith(".BMP"))
    picture = machine.usb[0].read(name)
    assert (picture[:2], len(picture)) == (b"BM", 3145782)
    machine.press("enter")

    machine.click_label("English")
    machine.press("down", "enter")
    # A key counts as taken when it is read, before its handler has written anything.
    machine.wait_for_idle()
    assert machine.variable("PlatformLang").startswith(b"fr-FR")


def test_the_clock_is_set_and_its_day_keeps_to_the_month(boot):
    machine = boot(variables=[timeout()])
    machine.press("del")
    machine.wait_for_label("System Language", FORM)
    machine.click(*CLOCK)
    machine.wait_for_label("System Date & Time setting", DIALOG)
    machine.press("3", "right", "3", "1", "left", "4", "right")
    machine.click(*SAVE_BUTTON)
    machine.wait_until(lambda: any("04/30/" in line for line in machine.read_screen(FORM)))


def test_the_boot_menu_of_kiv_mode_leaves_out_inactive_options(boot):
    def variables(disk):
        options = [boot_option(number, disk, active=number != 2) for number in range(5)]
        return [timeout(), *options, Variable("BootOrder", words(0, 1, 2, 3, 4))]

    machine = start_with_options(boot, variables)
    machine.press("del", "f7", "f8", "down", "down", "enter")
    assert next_report(machine)[0] == 3
    machine.wait_for_label("Kiv Mode")
