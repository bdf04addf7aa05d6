"""What a link with 200 ms each way costs the board's download, against curl's over the same link."""

import random
import statistics

import pytest
from figures import report
from harness.capsules import NEW_VERSION
from net.internet import WEB_SERVER
from net import test_network_update as scenes
from net.test_network_update import ARCHIVE, DHCP, PANEL, STACK_ON, choose

# The scenes' fixtures, by the names that the test asks for.
internet, open_updater = scenes.internet, scenes.open_updater

MIB = 1 << 20
DELAY_MS = 200


def download_time(internet):
    """From the request for the archive to the last of its bytes, as the board's card saw them."""
    (requested,) = internet.sent(f'http.request.uri == "{ARCHIVE}"', "frame.time_relative")
    data = internet.frames(f"ip.src == {WEB_SERVER} && tcp.len > 0", "frame.time_relative")
    return float(data[-1][0]) - float(requested[0])


@pytest.mark.parametrize("internet", [["-d", str(DELAY_MS)]], indirect=True)
def test_download_over_a_long_link(open_updater, internet):
    internet.serve_index(NEW_VERSION)
    internet.serve(ARCHIVE, internet.archive("NEW.CAP", random.Random(0).randbytes(3 * MIB)))
    machine = open_updater(STACK_ON)
    choose(machine, DHCP)
    machine.wait_for_label("X.zip", PANEL)
    free, _ = machine.memory()
    machine.press("enter")
    machine.wait_for_log("^trace HTTPptr->zipRomSize", timeout=300)
    _, fewest = machine.memory()
    machine.power_off()
    board = download_time(internet)
    curl = statistics.median(internet.curl(ARCHIVE) for _ in range(3))
    print(f"\nboard {board:.2f} s, curl {curl:.2f} s, {(free - fewest) / MIB:.1f} MiB taken")
    report("download_delay_ratio", board / curl, 3)
