"""How quickly the graphical setup answers, in frame units, and how much memory it takes."""

from itertools import pairwise

from figures import counted, report
from harness.boot_variables import timeout

KIB = 1 << 10
MIB = 1 << 20
# No transfer but a frame of the form area, or the whole screen, has this many pixels.
FRAME_PIXELS = 100_000
ADVANCED_TAB = ["right", "right"]
USB_FORM = [*ADVANCED_TAB, "down", "down", "enter"]
# Memory is read after each run of tours.
RUNS = 3
TOURS_PER_RUN = 50


def enter_setup(boot, *keys):
    machine = boot(variables=[timeout()])
    machine.press("del", *keys)
    machine.settle()
    return machine


def timed(machine, action):
    """The transfers that follow the action, each as its time in frame units and its pixels."""
    unit = machine.frame_unit()
    return [(time / unit, pixels) for time, pixels in machine.time_response(action)]


def last_pixel(machine, action):
    return timed(machine, action)[-1][0]


def frames(machine, key):
    transfers = timed(machine, lambda: machine.press(key))
    return [time for time, pixels in transfers if pixels >= FRAME_PIXELS]


def test_opening(boot):
    samples = []
    for _ in range(3):
        machine = counted(boot)(variables=[timeout()])
        samples.append(frames(machine, "del")[-1])
        machine.power_off()
    report("setup_open", samples, 150)


def test_moving(boot):
    machine = enter_setup(counted(boot), *ADVANCED_TAB)
    keys = ["down"] * 6 + ["up"] * 5
    report("focus_move", [last_pixel(machine, lambda: machine.press(key)) for key in keys], 2)
    stops = [(300 + 20 * step, 640) for step in range(11)]
    moves = [last_pixel(machine, lambda: machine.move_pointer(*stop)) for stop in stops]
    report("pointer_move", moves, 0.25)


def test_changing_a_value(boot):
    machine = enter_setup(counted(boot), *USB_FORM, "down")
    toggles = [last_pixel(machine, lambda: machine.press("enter")) for _ in range(11)]
    report("value_change", toggles, 5)


def test_switching_tabs(boot):
    machine = enter_setup(counted(boot))
    switches = [frames(machine, "right") for _ in range(6)]
    report("tab_switch", [times[0] for times in switches], 25)
    # A transition lasts a fixed time, in which it draws as many frames as fit: a gap between two
    # of them depends on where the timer put each, the work from the first to the last does not.
    per_frame = [(times[-1] - times[0]) / (len(times) - 1) for times in switches]
    report("transition_frame", per_frame, 4)


def test_memory(boot):
    machine = boot(variables=[timeout()])
    machine.wait_for_idle()
    free_in_post, _ = machine.memory()
    machine.press("del")
    # Eight tabs and two dialogs, which ends where it began.
    tour = ["right"] * 8 + ["f1", "esc", "f10", "esc"]
    machine.press(*tour * 2)
    machine.settle()
    readings = [machine.memory()]
    for _ in range(RUNS):
        machine.press(*tour * TOURS_PER_RUN)
        machine.settle()
        readings.append(machine.memory())
    report("peak_pool_mib", (free_in_post - min(fewest for _, fewest in readings)) / MIB, 64)
    # The heap takes memory in chunks of 64 KiB. What the setup keeps once it has shown it (each
    # glyph drawn, each text as long as the longest value it has held) can so cost a whole chunk in
    # one run, and a block alive at one reading moves memory between two runs; a leak costs memory
    # in each run, so the median run shows it.
    losses = [(before - after) / KIB for (before, _), (after, _) in pairwise(readings)]
    report("pool_growth_kib", losses, 16)
