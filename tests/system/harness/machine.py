"""One emulated reference board, as the person in front of it works it."""

import ctypes
import os
import re
import shlex
import signal
import struct
import subprocess
import time
from pathlib import Path
from uuid import NAMESPACE_OID, uuid5

import flash_store
import pack_volume
from disk_image import DiskImage
from emulator import Emulator
from PIL import Image

from . import crash, input_events, ram_search, reading, snapshots
from .qmp import Qmp
from .service import BLIT_HISTORY, BOARD_SETTINGS, GLOBAL, Operation, Service, Variable

BUILD = Path(__file__).resolve().parents[3] / "build/firmware"
SECOND_CELL = "\ufff1"  # Of a wide glyph on the text console.
TIMEOUT = 45  # Seconds on an idle host. Only a failing scene waits this long.
POLL_INTERVAL = 0.005
QUIET_TIME = 0.15
RESTLESS_TIME = 3
# A program looks for keys once to empty the burst, and again when it has acted and painted.
POLLS_PER_INPUT = 2
FATAL_ERROR = "status 90000002"
# A counted machine runs 20 to 50 million instructions a second, and fewer on a loaded host.
INSTRUCTIONS_PER_SECOND_WAITED = 100_000_000
PR_SET_PDEATHSIG = 1


class SceneFailure(AssertionError):
    pass


def image(name):
    """The path of a built EFI image."""
    return BUILD / f"{name}.efi"


def make_volume(drivers, without, edit_volume):
    files = pack_volume.read_manifest(BUILD / "board.manifest")
    unknown = set(without) - {file.name for file in files}
    assert not unknown, f"the volume has no {unknown}"
    files = [file for file in files if file.name not in without]
    for name in drivers:
        code = pack_volume.Section(pack_volume.SECTION_TYPES["pe32"], image(name).read_bytes())
        kind = pack_volume.FILE_TYPES["driver"]
        files.append(pack_volume.File(name, uuid5(NAMESPACE_OID, name), kind, [code]))
    if edit_volume:
        edit_volume(files)
    return pack_volume.pack_volume(files)


def host_slowness():
    return max(1, os.getloadavg()[0] / len(os.sched_getaffinity(0)))


def die_with_parent():
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class Machine:
    def __init__(
        self,
        folder,
        *,
        sata=(),
        usb=(),
        drivers=(),
        without=(),
        edit_volume=None,
        firmware=None,
        cold=False,
        launcher=(),
        qemu_options=(),
        **hardware,
    ):
        self.folder = folder
        self.emulator = Emulator(folder, image("loader"), **hardware)
        self.sata = self.emulator.sata = self._make_disks("sata", sata)
        self.usb = self.emulator.usb = self._make_disks("usb", usb)
        firmware = firmware or make_volume(drivers, without, edit_volume)
        flash_store.create(self.emulator.flash_chip, firmware)
        self._command = [*launcher, *self.emulator.command(), "-display", "none", *qemu_options]
        self._service = Service(self.emulator.service_page, self.wait_until)
        self._page = self._service.page
        self.counted = self.emulator.counted
        ordinary = not (cold or launcher or qemu_options or self.emulator.network)
        self._snapshot_kind = ordinary and repr([len(sata), len(usb), sorted(hardware.items())])
        self._process = None
        self._log_position = 0
        self._starts_seen = 0
        self._last_reading = (None, [])

    def _make_disks(self, bus, disks):
        return [
            DiskImage.create(self.folder / f"{bus}{n}.img", disk)
            if isinstance(disk, dict)
            else disk
            for n, disk in enumerate(disks)
        ]

    # Power.

    def power_on(self, hold=False):
        """With `hold`, the board waits for resume() before any of its other drivers start."""
        if self._snapshot_kind:
            self._restore_stock_firmware()
        else:
            self._launch("-S")
        self._page.hold = hold
        self._starts_seen = self._page.starts
        self.qmp("cont")
        self.wait_for_start()

    def _launch(self, *options):
        self.qmp = Qmp()
        socket = self.qmp.emulator_end.fileno()
        control = ["-chardev", f"socket,id=qmp,fd={socket}", "-mon", "qmp,mode=control"]
        self._process = subprocess.Popen(
            [*self._command, *control, *options], pass_fds=[socket], preexec_fn=die_with_parent
        )
        self.qmp.greet()

    def _restore_stock_firmware(self):
        """Skips the seconds that the stock firmware needs to reach the loader on a new machine."""
        firmware = self.flash_image()
        saved = snapshots.find_or_make(self._snapshot_kind, image("loader"), self._save_at_loader)
        self._snapshot_kind = None
        self._launch("-S", "-incoming", f"exec:cat {shlex.quote(str(saved))}")
        self.wait_until(lambda: self.qmp("query-status")["status"] == "paused", "the saved machine")
        flash_store.create(self.emulator.flash_chip, firmware)
        self._page.hold_loader = False

    def _save_at_loader(self, path):
        flash_store.create(self.emulator.flash_chip, b"")
        self._page.hold_loader = True
        self._launch()
        self.wait_until(lambda: self._page.loader_waiting, "the loader")
        self.qmp("stop")
        self.qmp("migrate", uri=f"exec:cat > {shlex.quote(str(path))}")
        self.wait_until(lambda: self.qmp("query-migrate")["status"] == "completed", "a snapshot")
        self.qmp("quit")
        self._process.wait()
        self.power_off()

    def power_off(self):
        """Cuts the power, whatever the board is doing."""
        if self._process:
            self._process.kill()
            self._process.wait()
            self._process = None
            self.qmp.close()

    def reset(self, hold=False):
        """Presses the reset button and waits for the next start."""
        self.qmp("stop")
        self._page.hold = hold
        self._starts_seen = self._page.starts
        self.qmp("system_reset")
        self.qmp("cont")
        self.wait_for_start()

    def wait_for_start(self):
        """Waits until the board has started once more, as it does after resetting itself."""
        self.wait_until(lambda: self.has_restarted, "the board to start")
        self._starts_seen += 1

    @property
    def has_restarted(self):
        return self._page.starts > self._starts_seen

    def hold_next_start(self):
        self._page.hold = True

    def resume(self):
        self._page.hold = False

    def flash_image(self):
        return flash_store.current_image(self.emulator.flash_chip)

    # Waiting, and the log.

    def wait_until(self, condition, what="a condition", timeout=TIMEOUT):
        """Returns the first true value of `condition()`. A crash ends the wait at once."""
        deadline = self._deadline(timeout * host_slowness())
        while not (value := condition()):
            if trouble := self._trouble() or (deadline() and "time ran out"):
                raise SceneFailure(f"waiting for {what}: {trouble}")
            time.sleep(POLL_INTERVAL)
        return value

    def _deadline(self, seconds):
        """A test of whether that many seconds have passed. A counted machine must also have run,
        after them, INSTRUCTIONS_PER_SECOND_WAITED for each: how fast the host runs it then does
        not decide whether a wait on it ends in time."""
        start = time.monotonic()
        counted_from = None

        def passed():
            nonlocal counted_from
            if time.monotonic() - start <= seconds:
                return False
            if not self.counted:
                return True
            if counted_from is None:
                counted_from = self.instructions()
            return self.instructions() - counted_from > seconds * INSTRUCTIONS_PER_SECOND_WAITED

        return passed

    def instructions(self):
        """How many instructions a counted machine has run since it was powered on."""
        return self.qmp("query-replay")["icount"]

    def _trouble(self):
        if self._process is None or self._process.poll() is not None:
            return "the machine is off"
        dump = self.emulator.crash_dump.read_text(errors="replace")
        if "Exception Type" in dump:
            time.sleep(1)  # The rest of the dump is on its way.
            return crash.describe(self.emulator.crash_dump.read_text(errors="replace"), BUILD)
        return FATAL_ERROR in self.log and f"fatal error\n{self.text()}"

    @property
    def log(self):
        """All that the board has logged, over every start."""
        text = self.emulator.log.read_text(errors="replace")
        return text[: text.rfind("\n") + 1]

    def wait_for_log(self, pattern, timeout=TIMEOUT):
        """Returns the next match of a regular expression, after the one that was last returned."""
        search = re.compile(pattern, re.MULTILINE).search
        match = self.wait_until(
            lambda: search(self.log, self._log_position), f"/{pattern}/ in the log", timeout
        )
        self._log_position = match.end()
        return match

    def wait_for_signal(self, guid):
        self.wait_for_log(f"(?i)^signal {guid}$")

    # Variables and settings.

    def variable_names(self):
        """Pairs of name and vendor."""
        return self._service.list_variables()

    def find_variable(self, name, vendor=None):
        """A Variable or None. Without a vendor, a name that is not a global one must be unique."""
        found = self._service.get_variable(name, vendor or GLOBAL)
        if found or vendor:
            return found
        vendors = [other for listed, other in self.variable_names() if listed == name]
        assert len(vendors) <= 1, f"{name} exists for each of {vendors}"
        return self._service.get_variable(name, vendors[0]) if vendors else None

    def variable(self, name, vendor=None):
        """The variable's bytes, or None."""
        found = self.find_variable(name, vendor)
        return found and found.data

    def set_variable(self, variable):
        """Empty data deletes the variable."""
        self._service.request(Operation.SET_VARIABLE, variable)

    def set_setting(self, name, value):
        text = str(int(value) if isinstance(value, bool) else value)
        data = value if isinstance(value, bytes) else text.encode("utf-16-le")
        self.set_variable(Variable(name, data, BOARD_SETTINGS))

    # Keys and the pointer.

    def wait_for_idle(self):
        """Waits until the last input has been dealt with and the keyboard is being watched."""
        page = self._page
        self.wait_until(
            lambda: page.polls_since_input >= POLLS_PER_INPUT and not page.pointer_reports_pending,
            "the board to look for input",
        )

    def press(self, *keys):
        """Sends each key when the board is ready for it; returns when the last has been taken."""
        for key in keys:
            self.wait_for_idle()
            taken = self._page.keys_taken
            self.send_keys(key)
            self.wait_until(lambda: self._page.keys_taken > taken, f"the key {key} to be taken")

    def type(self, text):
        self.press(*text)

    def send_keys(self, *keys):
        """Sends a burst at once, whether or not anything reads keys."""
        self.qmp("input-send-event", events=[e for key in keys for e in input_events.stroke(key)])

    def _send_pointer(self, events):
        reports = self._page.pointer_reports
        self.qmp("input-send-event", events=events)
        self.wait_until(lambda: self._page.pointer_reports > reports, "the pointer's report")

    def move_pointer(self, x, y):
        self.wait_for_idle()
        self._send_pointer(input_events.move((x, y), self.screen_size))

    def set_button(self, down, button="left"):
        self._send_pointer(input_events.button(button, down))

    def click(self, x, y, button="left"):
        self.move_pointer(x, y)
        self.set_button(True, button)
        self.set_button(False, button)

    def send_click(self, x, y):
        """Clicks at once, whether or not anything reads the pointer."""
        self._send_pointer(input_events.move((x, y), self.screen_size))
        self.set_button(True)
        self.set_button(False)

    def click_then_key(self, x, y, key):
        """Clicks at once, and gives a key as soon as the board has taken the click. Returns what
        the screen showed just after the key was given, caught with the board stopped."""
        self.send_click(x, y)
        self.wait_until(lambda: not self._page.pointer_reports_pending, "the click to be taken")
        self.send_keys(key)
        self.qmp("stop")
        try:
            return self.screenshot(settle=False)
        finally:
            self.qmp("cont")

    def drag(self, start, *stops):
        self.move_pointer(*start)
        self.set_button(True)
        for stop in stops:
            self.move_pointer(*stop)
        self.set_button(False)

    def scroll(self, notches):
        """Turns the wheel; down is positive."""
        for _ in range(abs(notches)):
            self.wait_for_idle()
            self.set_button(True, "wheel-down" if notches > 0 else "wheel-up")

    # The screen.

    @property
    def screen_size(self):
        return self._page.screen_width, self._page.screen_height

    def settle(self):
        """Waits until input is dealt with and drawing has stopped, or evidently never will."""
        self.wait_for_idle()
        page = self._page
        give_up = self._deadline(RESTLESS_TIME)
        while not give_up():
            drawn = page.blit_count
            time.sleep(QUIET_TIME)
            # Silence alone could be a starved emulator; it must also have gone round its loop.
            polls = page.polls + POLLS_PER_INPUT
            self.wait_until(lambda: page.polls > polls, "the board to look for input")
            if page.blit_count == drawn:
                return

    def screenshot(self, settle=True):
        """A PIL image. Pass settle=False when the board is not waiting for keys."""
        if settle:
            self.settle()
        path = self.folder / "screen.ppm"
        self.qmp("screendump", filename=str(path))
        with Image.open(path) as picture:
            return picture.convert("RGB")

    def wait_for_screen(self, condition, what="a picture", timeout=TIMEOUT):
        """Returns the first true value of `condition(screenshot)`, asked after each change."""
        looked_at = None

        def look():
            nonlocal looked_at
            drawn, before = self._page.blit_count, looked_at
            looked_at = drawn
            return drawn != before and condition(self.screenshot(settle=False))

        return self.wait_until(look, what, timeout)

    def text(self):
        """What has been written to the text console since it was last cleared."""
        return "\n".join(self._service.text_rows()).replace(SECOND_CELL, "").rstrip()

    def text_attribute(self, text):
        """The colour attribute of the first character of `text` on the text console."""
        row, line = next(row for row in enumerate(self._service.text_rows()) if text in row[1])
        return self._page.text[row][line.index(text)].attribute

    def wait_for_text(self, text, timeout=TIMEOUT):
        self.wait_until(lambda: text in self.text(), f'"{text}" on the text console', timeout)

    def _words(self, picture, box):
        picture = picture.crop(box) if box else picture
        key = (box, picture.tobytes())
        if self._last_reading[0] != key:
            self._last_reading = (key, reading.read_words(picture, box[:2] if box else (0, 0)))
        return self._last_reading[1]

    def read_screen(self, box=None):
        """The lines of English that can be read on the graphical screen, or in a box of it."""
        return reading.lines_of(self._words(self.screenshot(), box))

    def find_label(self, text, box=None, picture=None):
        """The middle of `text` on the graphical screen, or on a picture of it, or None."""
        return reading.find(self._words(picture or self.screenshot(), box), text)

    def wait_for_label(self, text, box=None, timeout=TIMEOUT):
        return self.wait_until(lambda: self.find_label(text, box), f'the label "{text}"', timeout)

    def click_label(self, text, box=None):
        self.click(*self.wait_for_label(text, box))

    # Figures. Times are in ticks of the board's time stamp counter: on a counted machine, the
    # instructions run, but for the jump to the next timer's deadline when the processor halts.

    def frame_unit(self):
        """The time of one full-screen blend plus one full-screen block transfer."""
        return struct.unpack("<Q", self._service.request(Operation.MEASURE_FRAME_UNIT))[0]

    def time_response(self, action):
        """Runs `action`, which gives one key or pointer report, and lets the screen settle.

        Returns, for each block transfer that followed, the time from the delivery of the input to
        the end of the transfer, and the number of pixels.
        """
        self.settle()
        action()
        self.settle()
        page = self._page
        recent = range(max(0, page.blit_count - BLIT_HISTORY), page.blit_count)
        blits = (page.blits[number % BLIT_HISTORY] for number in recent)
        start = page.input_time
        return [(blit.end_time - start, blit.pixels) for blit in blits if blit.end_time > start]

    def time_frames(self, count):
        """Waits for that many transfers of an animation; returns each frame's time and pixels."""
        page = self._page
        first = page.blit_count
        self.wait_until(lambda: page.blit_count >= first + count, "the animation's frames")
        blits = (page.blits[number % BLIT_HISTORY] for number in range(first, first + count))
        frames = {}
        for blit in blits:
            _, pixels = frames.get(blit.poll_time, (0, 0))
            frames[blit.poll_time] = blit.end_time - blit.poll_time, pixels + blit.pixels
        return list(frames.values())

    def memory(self):
        """The bytes now free, and the fewest that were free since the last call."""
        return struct.unpack("<QQ", self._service.request(Operation.MEASURE_MEMORY))

    def stack(self):
        """The bytes of the stack that the drivers run on, and the most of them used so far."""
        return struct.unpack("<QQ", self._service.request(Operation.MEASURE_STACK))

    def ram(self):
        """A copy of the guest's memory as it is now (an ELF core of its RAM)."""
        path = self.folder / "memory.elf"
        self.qmp("dump-guest-memory", paging=False, protocol=f"file:{path}")
        try:
            return path.read_bytes()
        finally:
            path.unlink()

    def traces_in_ram(self, text):
        """How often the guest's memory holds `text`, by its form: whole ("UTF-16", "ASCII", each
        also in upper case) or a character at every Nth byte; but what the platform keeps."""
        counts = {}
        for trace in ram_search.traces(self.ram(), text):
            counts[trace.form] = counts.get(trace.form, 0) + 1
        return counts

    def save_evidence(self, folder):
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "board.log").write_text(self.log)
        (folder / "console.txt").write_text(self.text())
        if self._process and self._process.poll() is None:
            self.screenshot(settle=False).save(folder / "screen.png")
