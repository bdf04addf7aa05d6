"""The logo screen, and the logo as an operating system finds it."""

import io
import struct
import subprocess

import pytest

from harness import BUILD, Variable, image
from harness.pixels import area_of
from PIL import Image

ENGINE_SETUP = "c811fa38-42c8-4579-a9bb-60e94eddfb34"
BOARD_ITEMS = "0024fd50-3bc1-436c-bddd-2c92515c1285"
LOGO_COLOUR = (32, 64, 192)
HINT_COLOUR = (152, 152, 152)
WANT_HINT = Variable("SIBoardItemControl", bytes(7) + b"\1" + bytes(21), BOARD_ITEMS)


def logo_mode(mode):
    return Variable("KLORVXSetup", bytes(80) + bytes([mode]), ENGINE_SETUP)


def logo_file(data):
    """Puts `data` in the place of the board's logo."""

    def replace(files):
        next(file for file in files if file.name == "logo.bmp").sections[0].data = data

    return replace


def plain_logo(width, height):
    bitmap = io.BytesIO()
    Image.new("RGB", (width, height), LOGO_COLOUR).save(bitmap, "BMP")
    return logo_file(bitmap.getvalue())


def test_tab_turns_the_logo_into_the_post_messages(boot):
    machine = boot(
        variables=[logo_mode(1), WANT_HINT],
        settings={"display_modes": "1024x768"},
        drivers=["post_status_watch"],
        without=["badging"],
        edit_volume=plain_logo(200, 100),
    )
    machine.wait_for_log("^POST status 2$")
    screen = machine.screenshot(settle=False)
    assert area_of(LOGO_COLOUR, screen) == (412, 243, 612, 343)
    left, top, right, bottom = area_of(HINT_COLOUR, screen)
    assert abs(left - (1024 - right)) <= 2 and 689 <= top < bottom <= 708
    assert "Processor" not in machine.text()

    machine.press("tab")
    machine.wait_for_log("^POST status 1$")
    assert "Processor" in machine.text()
    assert area_of(LOGO_COLOUR, machine.screenshot(settle=False)) is None


def test_the_text_screen_shows_the_small_logo_above_the_messages(boot):
    machine = boot(
        variables=[logo_mode(0)],
        settings={"display_modes": "1024x768"},
        drivers=["post_status_watch"],
    )
    machine.wait_for_log("^POST status 1$")
    machine.wait_for_text("Processor")
    with Image.open(BUILD / "reference_board/post_pictures/text_logo.bmp") as logo:
        expected = logo.convert("RGB")
    # At the corner of the 100 x 31 cells of 8 x 19 pixels, and above the rows that it covers.
    left, top = (1024 - 100 * 8) // 2, (768 - 31 * 19) // 2
    box = (left, top, left + expected.width, top + expected.height)
    assert machine.screenshot(settle=False).crop(box).tobytes() == expected.tobytes()
    rows = -(-expected.height // 19)
    assert rows > 0 and machine.text().split("\n")[:rows] == [""] * rows


def test_a_native_resolution_logo_is_scaled_and_published(boot):
    machine = boot(
        variables=[logo_mode(2)],
        settings={"monitor_width": 1920, "monitor_height": 1080},
        edit_volume=plain_logo(800, 600),
        sata=[{"EFI/BOOT/BOOTX64.EFI": image("bgrt_report_app")}],
    )

    # The screen is read while the firmware goes on drawing, so a look can catch the logo half
    # drawn: its place is judged once all of it is there.
    def whole_logo(screen):
        area = area_of(LOGO_COLOUR, screen)
        return area if area and (area[2] - area[0], area[3] - area[1]) == (576, 432) else None

    drawn = machine.wait_for_screen(whole_logo, "the whole logo, 576 by 432")
    assert drawn == (672, 196, 672 + 576, 196 + 432)

    table, bitmap = map(bytes.fromhex, machine.wait_for_log(r"^BGRT (\w+) (\w+)$").groups())
    assert len(table) == 56 and sum(table) % 256 == 0
    assert struct.unpack_from("<HBB8xII", table, 36) == (1, 1, 0, 672, 196)
    assert struct.unpack_from("<2s16xiiHH", bitmap) == (b"BM", 576, 432, 1, 24)


def magick_logo(width, height, *steps, format="BMP"):
    """A plain logo as ImageMagick writes it, with `steps` before the output."""
    picture = f"xc:rgb{LOGO_COLOUR}".replace(" ", "")
    command = ["/usr/bin/convert", "-size", f"{width}x{height}", picture, *steps, f"{format}:-"]
    return logo_file(subprocess.run(command, check=True, capture_output=True).stdout)


def hint_shown(screen):
    return area_of(HINT_COLOUR, screen)


@pytest.mark.parametrize(
    "steps, format",
    [
        (["-interlace", "JPEG"], "JPEG"),  # Progressive.
        ([], "BMP2"),  # The OS/2 header.
        (["-type", "Palette", "-compress", "RLE"], "BMP3"),
    ],
    ids=["progressive_jpeg", "os2_bmp", "rle_bmp"],
)
def test_a_logo_that_cannot_be_decoded_is_traced_and_the_hint_still_shows(boot, steps, format):
    machine = boot(
        variables=[logo_mode(1), WANT_HINT],
        settings={"display_modes": "1024x768"},
        without=["badging"],
        edit_volume=magick_logo(200, 100, *steps, format=format),
    )
    machine.wait_for_log("^trace POST logo: a picture of \\d+ bytes was not drawn")
    left, top, right, bottom = machine.wait_for_screen(hint_shown, "the hint line")
    assert abs(left - (1024 - right)) <= 2 and 689 <= top < bottom <= 708
    assert area_of(LOGO_COLOUR, machine.screenshot(settle=False)) is None


def test_the_hint_keeps_clear_of_a_logo_that_reaches_down_to_its_line(boot):
    machine = boot(
        variables=[logo_mode(1), WANT_HINT],
        settings={"display_modes": "1280x1024"},
        without=["badging"],
        edit_volume=plain_logo(1200, 900),
    )

    def logo_and_hint(screen):
        logo = area_of(LOGO_COLOUR, screen)
        whole = logo and (logo[2] - logo[0], logo[3] - logo[1]) == (1200, 900)
        return whole and hint_shown(screen) and (logo, hint_shown(screen))

    logo, hint = machine.wait_for_screen(logo_and_hint, "the whole logo and the hint")
    assert logo == (40, 62, 1240, 962)
    assert logo[3] <= hint[1] and hint[3] <= 1024
