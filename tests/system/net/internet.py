"""A network namespace with real servers in it, which the emulator joins through a tap device."""

import os
import subprocess
import sys
import time
from pathlib import Path

from harness.machine import TIMEOUT, die_with_parent

TAP = "tap0"
# The board's card, and a client's, reach TAP through a wire that delays or drops frames.
BOARD_TAP, WIRE_TAP, WIRES, CLIENT_VETH = "board0", "wire0", "wires", "client0"
CLIENT_ADDRESS = "10.0.0.2"
MAC_ADDRESS = "52:54:00:12:34:56"  # What QEMU gives its first card.
GATEWAY = "10.0.0.1"
# These lie beyond the gateway. The last is where nothing answers.
RESOLVER, WEB_SERVER, HOSTILE_SERVER, SILENT_ADDRESS = (f"192.0.2.{n}" for n in (53, 80, 81, 99))
UPDATE_HOST, DOWNLOAD_HOST = "update.test", "download.test"
INDEX_PATH = "/firmware/index/main/K220M-MARLIN.idx"
OTHER_INDEX_PATH = "/firmware/index/alt/K220M-MARLIN.idx"
PEERS = Path(__file__).parent / "peers"
SEARCH_PATH = f"{os.environ['PATH']}:/usr/sbin:/sbin"

# Run as root, nginx hands its folders to the user of its workers. Without a master it has no
# workers, and in a namespace of an ordinary user only root is mapped, so that user is root.
NGINX_CONFIGURATION = """
daemon off; master_process off; user root; pid nginx.pid; error_log stderr notice;
events {{}}
http {{
  access_log off; {options} root www;
  client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .;
  uwsgi_temp_path .; scgi_temp_path .;
  server {{ listen {address}:80; }}
}}
"""


def socket_address(address):
    """How /proc/net/tcp writes an IPv4 address."""
    return "".join(f"{int(octet):02X}" for octet in reversed(address.split(".")))


class Internet:
    """It has no link but the tap device. Every process in it ends with it.

    With `wire`, options of wirefilter such as ["-d", "200"] or none, the board's card is BOARD_TAP,
    which reaches TAP through that wire, and so does a client's, for curl().
    """

    def __init__(self, folder, wire=None):
        self.folder = folder
        self.capture = folder / "frames.pcap"
        self._processes = []
        self.launcher = []
        as_root = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
        holder = self.start("unshare", "--net", *as_root, "sh", "-c", "echo ready; exec sleep inf")
        joined = ["--user", "--preserve-credentials"] if as_root else []
        self.launcher = ["nsenter", f"--target={holder.pid}", "--net", *joined]
        self._joined = joined
        self.board_tap = TAP

        commands = [f"tuntap add {TAP} mode tap", f"address add {GATEWAY}/24 dev {TAP}"]
        commands += [f"address add {own} dev lo" for own in (RESOLVER, WEB_SERVER, HOSTILE_SERVER)]
        commands += ["link set lo up", f"link set {TAP} up"]
        self.ip(*commands)
        if wire is not None:
            self._lay_wire(wire)
        self._start_name_server()
        self._web_server = self._start_web_server("keepalive_timeout 1h;")

    def close(self):
        for process in reversed(self._processes):
            self.stop(process)

    @property
    def boot_options(self):
        return {
            "launcher": self.launcher,
            "network": f"tap,ifname={self.board_tap},script=no,downscript=no,vnet_hdr=off",
            "qemu_options": ["-object", f"filter-dump,id=dump,netdev=net,file={self.capture}"],
        }

    # Servers.

    def ip(self, *commands):
        batch = "\n".join(commands) + "\n"
        subprocess.run([*self.launcher, "ip", "-batch", "-"], input=batch.encode(), check=True)

    def start(self, *command, ready="ready"):
        """Returns when the program has written `ready`, or that function holds. Its input stays
        open, for a program that would end at its end."""
        log = self.folder / f"peer{len(self._processes)}.log"
        with open(log, "wb") as output:
            process = subprocess.Popen(
                [*self.launcher, *map(str, command)],
                stdin=subprocess.PIPE,  # Open and silent: some peers read commands there.
                stdout=output,
                stderr=output,
                env={**os.environ, "PATH": SEARCH_PATH},
                preexec_fn=die_with_parent,
            )
        self._processes.append(process)
        give_up = time.monotonic() + TIMEOUT
        while not (ready() if callable(ready) else ready in log.read_text()):
            assert process.poll() is None and time.monotonic() < give_up, log.read_text()
            time.sleep(0.01)
        return process

    def stop(self, process):
        process.terminate()
        process.wait()

    def _has_carrier(self, device):
        def attached():
            command = [*self.launcher, "ip", "-o", "link", "show", device]
            return (
                "NO-CARRIER" not in subprocess.run(command, capture_output=True, text=True).stdout
            )

        return attached

    def _lay_wire(self, options):
        """A hub on WIRE_TAP, bridged with BOARD_TAP and a client's link, and wirefilter from the
        hub to TAP. Both directions pass the filter."""
        self.board_tap = BOARD_TAP
        client = self.start("unshare", "--net", "sh", "-c", "echo ready; exec sleep inf")
        self.client = ["nsenter", f"--target={client.pid}", "--net", *self._joined]
        self.ip(
            f"link add {WIRES} type bridge",
            *(f"tuntap add {tap} mode tap" for tap in (BOARD_TAP, WIRE_TAP)),
            f"link add {CLIENT_VETH} type veth peer name {CLIENT_VETH} netns {client.pid}",
            *(f"link set {link} master {WIRES} up" for link in (BOARD_TAP, WIRE_TAP, CLIENT_VETH)),
            f"link set {WIRES} up",
        )
        batch = [f"address add {CLIENT_ADDRESS}/24 dev {CLIENT_VETH}", "link set lo up"]
        batch += [f"link set {CLIENT_VETH} up", f"route add default via {GATEWAY}"]
        subprocess.run(
            [*self.client, "ip", "-batch", "-"], input="\n".join(batch).encode(), check=True
        )
        hub = self.folder / "hub"
        self.start(
            "vde_switch",
            "--hub",
            "--tap",
            WIRE_TAP,
            "--sock",
            hub,
            ready=self._has_carrier(WIRE_TAP),
        )
        self.start("wirefilter", "-v", f"{hub}:tap://{TAP}", *options, ready=self._has_carrier(TAP))

    def lose(self, percent, port=80):
        """Drops that share of the segments of open connections to and from the port, at random,
        on their way between the wire and the board's card or the client's link. Dropped there,
        and not on the servers' own way out, they leave the servers' TCP as a loss on a real path
        would."""
        assert self.board_tap == BOARD_TAP, "there is no wire"
        rule = f"tcp flags & syn == 0 numgen random mod 100 < {percent} drop"
        table = f"""table bridge loss {{
            chain forward {{
                type filter hook forward priority 0;
                tcp dport {port} {rule};
                tcp sport {port} {rule};
            }}
        }}"""
        subprocess.run([*self.launcher, "nft", "-f", "-"], input=table.encode(), check=True)

    def curl(self, path, host=WEB_SERVER):
        """Seconds from the connection to the end of the response, fetched through the wire."""
        command = [
            *self.client,
            "curl",
            "-sS",
            "-o",
            "/dev/null",
            "-w",
            "%{time_connect} %{time_total}",
        ]
        times = subprocess.run(
            [*command, f"http://{host}{path}"], capture_output=True, text=True, check=True
        )
        connected, done = map(float, times.stdout.split())
        return done - connected

    def _has_socket(self, table, text):
        sockets = Path(f"/proc/{self._processes[0].pid}/net/{table}")
        return lambda: text in sockets.read_text()

    def _start_name_server(self, *records):
        """The records are dnsmasq's options; by default each name has its address."""
        names = {UPDATE_HOST: WEB_SERVER, DOWNLOAD_HOST: HOSTILE_SERVER}
        records = records or [f"--address=/{name}/{address}" for name, address in names.items()]
        self._name_server = self.start(
            *("dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv", "--no-hosts"),
            *("--dhcp-range=10.0.0.100,10.0.0.199", "--no-ping", "--leasefile-ro"),
            *records,
            ready="DHCP, IP range",
        )

    def change_zone(self, *records):
        """Starts the name server again with these records, or with the first ones."""
        self.stop(self._name_server)
        self._start_name_server(*records)

    def _start_web_server(self, options):
        configuration = self.folder / "nginx.conf"
        configuration.write_text(NGINX_CONFIGURATION.format(address=WEB_SERVER, options=options))
        return self.start(
            *("nginx", "-e", "stderr", "-p", self.folder, "-c", configuration),
            ready=self._has_socket("tcp", f"{socket_address(WEB_SERVER)}:0050 "),
        )

    def configure_web_server(self, options):
        """Starts nginx again with these directives of its http block."""
        self.stop(self._web_server)
        self._web_server = self._start_web_server(options)

    def start_plain_web_server(self):
        """Python's own, as shipped: it answers HTTP/1.0 and closes each connection."""
        self.start(
            *(sys.executable, "-m", "http.server", "80"),
            *("--bind", HOSTILE_SERVER, "--directory", self.folder / "www"),
            ready=self._has_socket("tcp", f"{socket_address(HOSTILE_SERVER)}:0050 "),
        )

    def start_hostile_server(self, *answers):
        self.start(sys.executable, PEERS / "hostile_server.py", HOSTILE_SERVER, *answers)

    def start_access_concentrator(self):
        """It does discovery, for a service of a provider's name. In place of the PPP daemon it
        starts a program that only waits."""
        idler = self.folder / "idle"
        idler.write_text("#!/bin/sh\nexec setpriv --pdeathsig KILL sleep inf\n")
        idler.chmod(0o755)
        self.start(
            *("pppoe-server", "-F", "-I", TAP, "-S", "internet", "-C", "test", "-q", idler),
            ready=self._has_socket("packet", " 8863 "),
        )

    def start_ppp_peer(self, method, password, delay=0):
        return self.start(sys.executable, PEERS / "ppp_peer.py", TAP, method, password, delay)

    # What the web server has.

    def serve(self, path, content):
        """None takes the file away."""
        file = self.folder / "www" / path.lstrip("/")
        file.parent.mkdir(parents=True, exist_ok=True)
        file.unlink(missing_ok=True)
        if content is not None:
            file.write_bytes(content)

    def serve_index(self, version, path=INDEX_PATH):
        record = f"<version> {version}\r\n<release-date> 1/2/2020\r\n<path> \\pub\\X.zip\r\n"
        self.serve(path, record.encode())

    def archive(self, name, content, *options):
        """By Info-ZIP, with these options of its own."""
        (self.folder / name).write_bytes(content)
        (self.folder / "made.zip").unlink(missing_ok=True)
        command = ["zip", "-q", "-1", "-nw", *options, "made.zip", name]
        subprocess.run(command, cwd=self.folder, check=True)
        return (self.folder / "made.zip").read_bytes()

    # What the board has sent.

    def frames(self, condition, *fields):
        """For each frame that meets a display filter, these fields as tshark decodes them."""
        command = ["tshark", "-n", "-r", self.capture, "-T", "fields"]
        command += ["-o", "ip.check_checksum:TRUE", "-o", "tcp.check_checksum:TRUE"]
        command += ["-Y", condition]
        command += [word for field in fields for word in ("-e", field)]
        lines = subprocess.run(command, capture_output=True, text=True, check=True).stdout
        return [line.split("\t") for line in lines.splitlines()]

    def sent(self, condition, *fields):
        return self.frames(f"eth.src == {MAC_ADDRESS} && ({condition})", *fields)

    def malformed_frames(self):
        return self.sent("_ws.malformed || _ws.expert.severity == error", "_ws.expert.message")
