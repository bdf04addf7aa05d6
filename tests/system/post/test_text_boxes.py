"""The text boxes, as another driver shows them and a person answers them."""

from harness import Variable
from harness.pixels import area_of

BLACK = (0, 0, 0)
BOX_BLUE = (0, 0, 152)
FULL_BLOCK = "\u2588"


def test_boxes_answer_their_caller(boot):
    machine = boot(drivers=["box_caller"])

    machine.wait_for_text("[        ]")
    machine.type("1a!2")
    machine.press("enter")
    machine.wait_for_log("^entry box: EFI_SUCCESS, 12$")
    machine.press("3", "esc")
    machine.wait_for_log("^entry box: EFI_ABORTED, 12$")

    machine.press("down", "enter")
    machine.wait_for_log("^menu: EFI_SUCCESS, 3$")

    for keys, answer in (["enter"], 0), (["right", "enter"], 1), (["esc"], 1):
        machine.press(*keys)
        assert machine.wait_for_log(r"^message box: EFI_SUCCESS, (\d+)$")[1] == str(answer)

    machine.wait_for_text(f"│{FULL_BLOCK * 17:43}│")
    assert "50%" in machine.text()
    machine.press("esc")
    machine.wait_for_log("^boxes done$")


def test_the_console_has_glyphs_for_asian_text(boot):
    machine = boot(variables=[Variable("PlatformLang", b"ja-JP\0")], drivers=["box_caller"])
    machine.wait_for_text("[        ]")
    machine.press("esc", "esc", "down")
    machine.wait_for_text("キャンセル")

    screen = machine.screenshot()
    menu = screen.crop(area_of(BOX_BLUE, screen))
    selected = menu.crop(area_of(BLACK, menu))
    assert selected.size == (5 * 16, 19)
    glyphs = {selected.crop((x, 0, x + 16, 19)).tobytes() for x in range(0, selected.width, 16)}
    assert len(glyphs) == 5
