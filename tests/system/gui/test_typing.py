"""The 2D kit, the fonts, the pictures, the on-screen keyboard and the edit box on real firmware."""

import io

from harness import image
from harness.boot_variables import timeout
from harness.places import FORM
from PIL import Image

SHIFT, KEY_V, KEY_O = (250, 698), (432, 698), (632, 618)
WHITE = (255, 255, 255)


def test_pictures_decode_and_the_on_screen_keyboard_types(boot):
    png = io.BytesIO()
    Image.new("RGB", (64, 64), "#123456").save(png, "PNG")
    files = {"sound.png": png.getvalue(), "damaged.png": png.getvalue()[:-40]}
    machine = boot(
        without=["VorqSetup"], usb=[{"EFI/BOOT/BOOTX64.EFI": image("typing_app"), **files}]
    )
    machine.wait_for_log("sound.png: ff123456")
    machine.wait_for_log("damaged.png: 0")

    for key in (SHIFT, KEY_V, KEY_O):
        machine.click(*key)
    machine.type("rq")
    machine.wait_for_log("text: Your name is Vorq")
    machine.wait_for_label("Your name is Vorq")

    machine.move_pointer(800, 400)
    machine.wait_for_screen(lambda screen: screen.getpixel((808, 408)) == WHITE, "the cursor")


def test_a_text_question_takes_plus_and_minus_as_characters(boot):
    adapter = "5d2b8e74-a1c3-4f69-8b07-e39c61d4a5f0"
    machine = boot(variables=[timeout()], drivers=["form_sender"])
    machine.wait_for_label("Port Name", FORM)
    machine.press("down", "down")
    machine.type("my-port+1")
    machine.press("enter", "f10")
    machine.wait_for_label("Save configuration and reset?")
    machine.press("enter")
    machine.wait_for_start()
    # The card keeps what is routed to it: each character as four hexadecimal digits.
    routed = "".join(f"{ord(character):04X}" for character in "my-port+1") + "\0"
    assert machine.variable("PortName", adapter) == routed.encode("utf-16-le")
