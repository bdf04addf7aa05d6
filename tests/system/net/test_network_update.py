"""The update over the network, against real servers. Each scene ends with the new version running,
but the one over a slow line, which ends once it has connected."""

import contextlib
import re
import subprocess
from itertools import pairwise

import pack_capsule
import pytest
from harness import Variable
from harness.capsules import NEW_VERSION, capsule, payload, tampered
from net import internet as net
from net.concentrator import ACCOUNT, Concentrator

ENTER_UPDATER = Variable("EnterKivUpdate", b"\1", "96569704-FCF8-4D11-9972-95C0E1FF65B7", 3)
STACK_ON = Variable("NetworkStackVar", b"\1" + bytes(7), "D1405D16-7AFC-4695-BB12-4145459D3695")
OTHER_SERVER = Variable("FTMActiveFlag", b"\0", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2")
NETWORK_ROM_POLICY = 443
BOOT_FILE = "EFI/BOOT/BOOTX64.EFI"
ARCHIVE = "/pub/X.zip"
PANEL = (192, 160, 832, 584)
NAME_FIELD = (232, 288, 792, 392)
INTERNET_BUTTON = (24, 200, 264, 235)
PPP_DAEMON_DELAY = 1.2  # Seconds.
DHCP, PPPOE, FIXED_IP = range(3)


@pytest.fixture
def internet(request, tmp_path):
    """A parameter, given indirectly, is the wire's options."""
    internet = net.Internet(tmp_path, getattr(request, "param", None))
    yield internet
    internet.close()


@pytest.fixture
def open_updater(boot, internet):
    def stamp(files):
        pack_capsule.stamp_servers(files, net.UPDATE_HOST, net.DOWNLOAD_HOST, net.RESOLVER)

    def start(*variables, stick=None):
        machine = boot(
            variables=[ENTER_UPDATER, *variables],
            settings={"disk_options": 0},
            usb=[stick or {BOOT_FILE: b"the user's own"}],
            edit_volume=stamp,
            **internet.boot_options,
        )
        choose_internet(machine)
        return machine

    return start


def choose_internet(machine):
    machine.wait_for_label("via Internet", PANEL)
    machine.press("down", "enter", "enter")


def choose(machine, connection_type):
    machine.press(*["down"] * connection_type, "enter", "enter")


def press_internet_button(machine):
    left, top, right, bottom = INTERNET_BUTTON
    machine.click((left + right) // 2, (top + bottom) // 2)


def expect_message(machine, text, button="Offline"):
    """Reads the message, and starts again from the Kiv Flash page."""
    machine.wait_for_label(text, PANEL)
    machine.press("enter")
    machine.wait_for_label(button, INTERNET_BUTTON)


def download(machine, internet, archive):
    internet.serve(ARCHIVE, archive)
    machine.wait_for_label("X.zip", PANEL)
    machine.press("enter")


def finish_the_update(machine, internet, *zip_options):
    """From the panel that offers the download."""
    new = capsule()
    download(machine, internet, internet.archive("NEW.CAP", new, *zip_options))
    machine.wait_for_log("^trace CopyFileToUSB")
    machine.wait_for_label("Download successfully!")
    machine.press("enter")
    machine.wait_for_start()
    assert machine.flash_image() == payload(new)
    machine.wait_for_log(f"flash: driver {NEW_VERSION} started")
    assert machine.usb[0].read("NEW.CAP") == new
    assert internet.malformed_frames() == []


def gaps(frames):
    return [float(later[0]) - float(earlier[0]) for earlier, later in pairwise(frames)]


def up_to_date_then_lost(machine, internet):
    """A try by DHCP that finds no newer image and keeps the link, and one that loses the index and
    the link. Then the server offers an image."""
    internet.serve_index(1000)
    choose(machine, DHCP)
    expect_message(machine, "BIOS version is already up to date!", "Online")
    internet.serve(net.INDEX_PATH, None)
    press_internet_button(machine)
    expect_message(machine, "File not found!")

    internet.serve_index(NEW_VERSION)


def test_by_dhcp_from_a_switched_off_network_past_bad_files(open_updater, internet):
    machine = open_updater()
    machine.wait_for_label("reboots the system")
    setup, stack = bytearray(machine.variable("Setup")), machine.variable("NetworkStackVar")
    setup[NETWORK_ROM_POLICY] = 6
    machine.hold_next_start()
    machine.press("enter")
    machine.wait_for_start()
    assert machine.variable("Setup") == setup
    assert (stack[0], machine.variable("NetworkStackVar")) == (0, b"\1" + stack[1:])
    machine.resume()
    choose_internet(machine)

    up_to_date_then_lost(machine, internet)
    press_internet_button(machine)
    choose(machine, DHCP)
    # The archive came whole, so the file is at fault and the link stays.
    damaged = bytearray(internet.archive("X.CAP", b"image " * 100))
    damaged[14] ^= 1
    download(machine, internet, damaged)
    machine.wait_for_log("^trace Check CRC32 error")
    machine.wait_for_label("Selected file is not a proper BIOS!")
    machine.press("enter")
    machine.move_pointer(0, 0)
    machine.wait_for_label("Online", INTERNET_BUTTON)

    running = machine.flash_image()
    press_internet_button(machine)
    download(
        machine,
        internet,
        internet.archive(BOOT_FILE.replace("/", "\\"), tampered(capsule())),
    )
    machine.wait_for_label("Selected file is not a proper BIOS!")
    machine.press("enter")
    assert machine.flash_image() == running
    assert machine.usb[0].read(BOOT_FILE) == b"the user's own"

    press_internet_button(machine)
    finish_the_update(machine, internet)
    (query,), *_ = internet.sent(f"dns && ip.dst == {net.RESOLVER}", "udp.payload")
    assert query[4:12] == "01000001"
    requests = [bytes.fromhex(data) for data, in internet.sent("http.request", "tcp.payload")]
    assert requests[0].decode() == (
        f"GET {net.INDEX_PATH} HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
        f"Host: {net.UPDATE_HOST}\r\nConnection: Keep-Alive\r\n\r\n"
    )
    assert requests[-1].startswith(f"GET {ARCHIVE} HTTP/1.1\r\n".encode())
    # Each try by DHCP after the update gave up asked for a lease of its own.
    assert len(internet.sent("dhcp.option.dhcp == 1", "frame.number")) == 2


def test_a_refused_download_leaves_the_users_file_of_its_name(open_updater, internet):
    """The server's image is signed for another board; the stick has the user's own of that name."""
    own = capsule(version="1050")
    machine = open_updater(STACK_ON, stick={"NEW.CAP": own})
    internet.serve_index(NEW_VERSION)
    choose(machine, DHCP)
    download(machine, internet, internet.archive("NEW.CAP", capsule(model="K220M-MARLIN2")))
    machine.wait_for_label("Selected file is not a proper BIOS!")
    machine.press("enter")
    assert machine.usb[0].read("NEW.CAP") == own
    assert "CopyFileToUSB" not in machine.log

    # A Zip64 archive, which the board once took for a damaged one.
    press_internet_button(machine)
    finish_the_update(machine, internet, "-fz")


def connect_again(machine, connection_type):
    press_internet_button(machine)
    choose(machine, connection_type)
    machine.click_label("OK", PANEL)


def test_by_fixed_address_past_a_silent_resolver_and_a_hostile_server(open_updater, internet):
    machine = open_updater(STACK_ON, OTHER_SERVER)
    choose(machine, FIXED_IP)
    for address in ("10.0.0.9", "255.255.255.0", net.GATEWAY, net.SILENT_ADDRESS):
        for octet in address.split("."):
            machine.press(*octet.lstrip("0"), "tab")
    internet.ip(f"address del {net.RESOLVER}/32 dev lo")
    machine.press("enter")
    machine.wait_for_log("DNS Receive Fail(.|\n)*DNS Receive Fail")
    expect_message(machine, "Connection Failed.")
    queries = internet.sent("dns", "frame.time_relative", "ip.dst")
    assert [server for _, server in queries] == [
        net.SILENT_ADDRESS,
        net.RESOLVER,
        net.RESOLVER,
    ]
    assert all(gap > 9 for gap in gaps(queries))

    internet.ip(f"address add {net.SILENT_ADDRESS} dev lo")
    answers = ["truncated", "oversized", "endless", "trickling", "silent"]
    internet.start_hostile_server(*answers)
    for answer in answers:
        connect_again(machine, FIXED_IP)
        ending = machine.wait_for_log("^trace ReceiveFile fin.*", timeout=90)[0]
        assert ("EFI_TIMEOUT" in ending) == (answer in ("trickling", "silent"))
        expect_message(machine, "File not found!")

    machine.set_variable(Variable(OTHER_SERVER.name, b"", OTHER_SERVER.vendor))
    internet.serve_index(NEW_VERSION)
    connect_again(machine, FIXED_IP)
    finish_the_update(machine, internet)


def log_in(machine, password="pass"):
    choose(machine, PPPOE)
    machine.press(*ACCOUNT, "tab", *password, "enter", "enter")


def test_by_pppoe_past_a_dead_line_and_a_refused_password(open_updater, internet):
    machine = open_updater(STACK_ON)
    log_in(machine)
    expect_message(machine, "Connection Failed.")
    padis = internet.sent("pppoed", "frame.time_relative", "eth.dst", "pppoe.code")
    assert [fields[1:] for fields in padis] == [["ff:ff:ff:ff:ff:ff", "0x09"]] * 3
    # Each waits twice as long as the one before.
    first, second = gaps(padis)
    assert first >= 1 and second > 1.8

    # Its daemons start a while after each session, as a concentrator's do, and miss our first
    # request.
    internet.start_access_concentrator()
    peer = internet.start_ppp_peer("pap", "another", PPP_DAEMON_DELAY)
    press_internet_button(machine)
    log_in(machine)
    machine.wait_for_log("^trace PAP_FAIL")
    machine.wait_for_label("Connection Failed.", PANEL)
    expect_message(machine, "Invalid Password")
    requests = internet.sent("lcp && ppp.code == 1", "frame.time_relative")
    assert len(requests) >= 2 and gaps(requests)[0] > 2
    assert internet.sent("pap", "pap.peer_id", "pap.password") == [["user", "pass"]]
    assert internet.sent("pppoed", "pppoe.code")[-1] == ["0xa7"]

    internet.stop(peer)
    internet.start_ppp_peer("chap", "pass", PPP_DAEMON_DELAY)
    internet.serve_index(NEW_VERSION)
    press_internet_button(machine)
    log_in(machine)
    finish_the_update(machine, internet)
    assert internet.sent("(ip || arp) && !pppoes", "frame.number") == []
    assert not re.search("^trace .*(pass|70 61 73 73)", machine.log, re.MULTILINE)


def test_a_long_file_name_fits_the_panel_that_offers_it(open_updater, internet):
    """The longest name that a request can carry, in the widest letters, and one like a real one."""
    machine = open_updater(STACK_ON)
    for number, name in enumerate(("W" * 122 + ".zip", ("K220M-MARLIN-VORQ-" * 7)[:116] + ".zip")):
        index = f"<version> {NEW_VERSION}\r\n<release-date> 1/2/2020\r\n<path> \\{name}\r\n"
        internet.serve(net.INDEX_PATH, index.encode())
        if number == 0:
            choose(machine, DHCP)
        else:
            press_internet_button(machine)
        machine.wait_for_label("and update your BIOS?", PANEL)
        machine.move_pointer(0, 0)
        field = machine.screenshot().crop(NAME_FIELD)
        background = field.getpixel((0, 0))
        width, height = field.size
        edges = [(x, y) for x in range(width) for y in (0, height - 1)]
        edges += [(x, y) for x in (0, width - 1) for y in range(height)]
        assert all(field.getpixel(point) == background for point in edges), name
        assert len(field.getcolors(width * height)) > 1, name
        machine.press("esc")
        machine.wait_for_label("Internet", INTERNET_BUTTON)
    internet.serve_index(NEW_VERSION)
    press_internet_button(machine)
    finish_the_update(machine, internet)


def test_from_a_server_that_closes_each_connection(open_updater, internet):
    internet.start_plain_web_server()
    internet.serve_index(NEW_VERSION, net.OTHER_INDEX_PATH)
    machine = open_updater(STACK_ON, OTHER_SERVER)
    choose(machine, DHCP)
    finish_the_update(machine, internet)
    assert re.search("^trace HTTP connection closed, connecting again", machine.log, re.MULTILINE)
    connections = f"tcp.flags.syn == 1 && tcp.flags.ack == 0 && ip.dst == {net.HOSTILE_SERVER}"
    assert len(internet.sent(connections, "frame.number")) == 2


def has_closed(internet, server):
    """The capture may end in the middle of a frame while the machine runs."""
    with contextlib.suppress(subprocess.CalledProcessError):
        return internet.frames(f"ip.src == {server} && tcp.flags.fin == 1", "frame.number")


def test_from_a_server_that_compresses_chunks_and_closes_idle_connections(open_updater, internet):
    internet.configure_web_server(
        "keepalive_timeout 1s; gzip on; gzip_types *; gzip_min_length 1; ssi on; ssi_types *;"
    )
    internet.serve_index(NEW_VERSION)
    machine = open_updater(STACK_ON)
    choose(machine, DHCP)
    machine.wait_for_label("X.zip", PANEL)
    # The offer is read for longer than the server keeps the connection.
    machine.wait_until(lambda: has_closed(internet, net.WEB_SERVER), "the server to close")
    finish_the_update(machine, internet)
    answers = internet.frames(
        f"ip.src == {net.WEB_SERVER} && http.response",
        "http.transfer_encoding",
        "http.content_encoding",
    )
    assert answers == [["chunked", ""]] * 2
    assert re.search("^trace HTTP connection closed, connecting again", machine.log, re.MULTILINE)


SECRET = "qzvkxwjmht"


@pytest.fixture
def concentrator(internet):
    """A provider's, booting while the board does: concentrator("pap" or "chap", delay_ms=0)."""
    return lambda method, delay_ms=0: Concentrator(internet, method, SECRET, delay_ms)


def dial(machine, guest, password):
    guest.wait_until_ready()
    log_in(machine, password)


@pytest.mark.parametrize("method", ["pap", "chap"])
def test_by_pppoe_through_a_providers_concentrator(open_updater, internet, concentrator, method):
    guest = concentrator(method)
    machine = open_updater(STACK_ON)
    dial(machine, guest, SECRET[::-1])
    machine.wait_for_log(f"^trace {method.upper()}_FAIL")
    machine.wait_for_label("Connection Failed.", PANEL)
    expect_message(machine, "Invalid Password")

    internet.serve_index(NEW_VERSION)
    press_internet_button(machine)
    dial(machine, guest, SECRET)
    machine.wait_for_label("X.zip", PANEL)
    # The panel's, to connect again, and CHAP's secret, for the challenges that may come while the
    # link is up; nothing of the refused one. (PAP's requests, each with its password, stay in the
    # platform's transmit buffers, which the search leaves out.)
    kept = {"UTF-16": 1, "ASCII": 1} if method == "chap" else {"UTF-16": 1}
    assert (machine.traces_in_ram(SECRET), machine.traces_in_ram(SECRET[::-1])) == (kept, {})
    finish_the_update(machine, internet)
    assert internet.sent("(ip || arp) && !pppoes", "frame.number") == []


def discovery_frames(internet):
    """The time and code of each discovery frame, once the capture holds the first PADS."""
    with contextlib.suppress(subprocess.CalledProcessError):
        frames = internet.frames("pppoed", "frame.time_relative", "pppoe.code")
        return frames if ["0x65"] in [fields[1:] for fields in frames] else None


def test_by_pppoe_over_a_slow_line(open_updater, internet, concentrator):
    guest = concentrator("chap", delay_ms=350)
    internet.serve_index(NEW_VERSION)
    machine = open_updater(STACK_ON)
    dial(machine, guest, SECRET)
    machine.wait_for_label("X.zip", PANEL)
    frames = machine.wait_until(lambda: discovery_frames(internet), "a capture")
    first = {code: float(time) for time, code in reversed(frames)}
    assert first["0x65"] - first["0x19"] > 0.7
    # The PADR waited for its answer, so the concentrator made one session.
    codes = [code for _, code in frames]
    assert (codes.count("0x19"), codes.count("0x65")) == (1, 1)


def test_a_name_that_stops_resolving_fails_each_later_try(open_updater, internet):
    """The server that the name named before is still there, with an image to offer."""
    machine = open_updater(STACK_ON)
    up_to_date_then_lost(machine, internet)
    zones = [
        ["--local=/test/"],
        ["--local=/test/", f"--host-record={net.UPDATE_HOST},2001:db8::80"],
        ["--local=/test/", f"--cname={net.UPDATE_HOST},gone.test"],
    ]
    for records in zones:
        internet.change_zone(*records)
        press_internet_button(machine)
        choose(machine, DHCP)
        expect_message(machine, "Connection Failed.")
    assert len(re.findall("^trace no IP answer!$", machine.log, re.MULTILINE)) == len(zones)

    internet.change_zone()
    press_internet_button(machine)
    choose(machine, DHCP)
    finish_the_update(machine, internet)
    connections = f"tcp.flags.syn == 1 && tcp.flags.ack == 0 && ip.dst == {net.WEB_SERVER}"
    assert len(internet.sent(connections, "frame.number")) == 2


@pytest.mark.parametrize("internet", [["-d", "200"]], indirect=True)
def test_by_dhcp_over_a_link_with_200_ms_each_way(open_updater, internet):
    internet.serve_index(NEW_VERSION)
    machine = open_updater(STACK_ON)
    choose(machine, DHCP)
    finish_the_update(machine, internet)
    (syn,) = internet.sent(
        "tcp.flags.syn == 1", "tcp.window_size_value", "tcp.options.wscale.shift"
    )
    assert syn == ["65535", "6"]


@pytest.mark.parametrize("internet", [[]], indirect=True)
def test_a_download_that_loses_a_fifth_of_its_segments_each_way_ends_cleanly(
    open_updater, internet
):
    """It may come whole, or stall for longer than the board waits: without selective
    acknowledgements, which the firmware's TCP does not take, the server's resends back off to half
    a minute and more on such a path."""
    internet.serve_index(NEW_VERSION)
    machine = open_updater(STACK_ON)
    choose(machine, DHCP)
    machine.wait_for_label("X.zip", PANEL)
    running = machine.flash_image()
    internet.lose(20)
    new = capsule()
    download(machine, internet, internet.archive("NEW.CAP", new))
    machine.wait_for_log("^trace Download_File")
    ending = machine.wait_for_log(r"^trace ReceiveFile fin, Status = (\w+)", timeout=300)[1]
    if ending == "EFI_SUCCESS":
        machine.wait_for_label("Download successfully!")
        machine.press("enter")
        machine.wait_for_start()
        assert machine.flash_image() == payload(new)
    else:
        assert ending == "EFI_TIMEOUT"
        expect_message(machine, "File not found!")
        assert machine.flash_image() == running
    assert internet.malformed_frames() == []
