"""One step of dragging a point of a fan curve, in frame units."""

from figures import counted, report
from setup_bench import enter_setup, last_pixel

MANUAL_PROFILE = ["right"] * 4 + ["enter"]
MIDDLE_POINT = (620, 354)


def test_dragging_a_fan_point(boot):
    machine = enter_setup(counted(boot), "f6", *MANUAL_PROFILE)
    x, y = MIDDLE_POINT
    machine.move_pointer(x, y)
    machine.set_button(True)
    stops = [(x + 4 * step, y + 6 * step) for step in range(1, 12)]
    steps = [last_pixel(machine, lambda: machine.move_pointer(*stop)) for stop in stops]
    report("drag_frame", steps, 3)
