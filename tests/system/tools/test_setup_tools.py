"""A screen capture on a USB stick, and the language button."""

from harness.boot_variables import timeout

DIALOG = (200, 216, 1024, 400)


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
    assert not machine.variable("PlatformLang").startswith(b"en-US")
