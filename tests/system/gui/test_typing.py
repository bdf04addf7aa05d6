"""The 2D kit, the fonts, the pictures and the on-screen keyboard on real firmware."""

import io

from harness import image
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
