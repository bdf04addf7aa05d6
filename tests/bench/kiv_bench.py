"""Kiv Mode's animation, and one step of dragging a boot entry, in frame units."""

from figures import counted, report
from harness.boot_variables import boot_option, start_with_options, timeout

FAN_SPEED = (60, 530, 200, 590)
FIRST_ENTRY = (860, 410)
# The dearest frames are those in which both decorations move too.
FULL_FRAME_PIXELS = 2 * 370 * 80
# The decorations and the fans go on moving: the entry's own transfer is told by its size.
ENTRY_PIXELS = range(271 * 44, 370 * 79)


def test_overview(boot):
    machine = start_with_options(
        counted(boot), lambda disk: [timeout(), *(boot_option(number, disk) for number in range(4))]
    )
    machine.press("del", "f7")
    machine.wait_for_label("RPM", FAN_SPEED)
    machine.settle()
    unit = machine.frame_unit()
    frames = [
        time / unit for time, pixels in machine.time_frames(300) if pixels >= FULL_FRAME_PIXELS
    ]
    report("overview_frame", frames, 2)

    x, y = FIRST_ENTRY
    machine.move_pointer(x, y)
    machine.set_button(True)
    steps = []
    for step in range(1, 6):
        transfers = machine.time_response(lambda: machine.move_pointer(x, y + 20 * step))
        steps += [time / unit for time, pixels in transfers if pixels in ENTRY_PIXELS][:1]
    report("drag_frame_boot_entry", steps, 3)
