"""A provider's access concentrator: Debian's pppoe-server and pppd in a small Linux guest.

The host's kernel need have no PPP of its own. The guest boots Debian's kernel package, taken
apart once per build folder without installing it, with an initramfs made of the host's own
pppoe-server, pppd and busybox. Its card is on the scene's bridge, and it routes the sessions'
IP to the scene's servers as a provider would.
"""

import shutil
import time
from pathlib import Path

from harness import BUILD, linux_guest
from harness.machine import TIMEOUT, host_slowness

from net import internet as net

FOLDER = BUILD.parent / "concentrator"
INIT = Path(__file__).parent / "peers" / "concentrator_init.sh"
NIC_MODULE = "e1000"
MODULES = ["ppp_async", NIC_MODULE]  # With what they depend on.
PROGRAMS = ["busybox", "pppoe-server", "pppoe", "pppd"]
# What the packages ship for pppd; the secrets and the session's options are the scene's.
SHIPPED = [Path("/etc/ppp/options")]
BRIDGE, GUEST_TAP, DELAYED_TAP = "br0", "tap1", "tap2"
GUEST_MAC = "52:54:00:12:34:57"
OWN_ADDRESS = "10.0.0.2"
SESSION_NETWORK = "10.64.0.0/24"
SESSION_ADDRESSES = "10.64.0.1", "10.64.0.2"  # Its own end, and the first it hands out.
ACCOUNT = "user"
READY = "concentrator ready"


def make_initramfs(kernel, path):
    programs = [shutil.which(name, path=net.SEARCH_PATH) for name in PROGRAMS]
    archive = linux_guest.start_initramfs(kernel, programs, INIT)
    for folder in ("run/lock", "var/log"):
        archive.folder(folder)
    archive.link("var/run", "../run")
    archive.link("var/lock", "../run/lock")
    for file in SHIPPED:
        archive.host_file(file)
    path.write_bytes(archive.trailer())


def guest_files():
    """The kernel and the initramfs, made once for the programs installed now."""
    inputs = [Path(__file__), INIT, *SHIPPED]
    inputs += [Path(shutil.which(name, path=net.SEARCH_PATH)) for name in PROGRAMS]
    return linux_guest.guest_files(FOLDER, MODULES, inputs, make_initramfs)


# The guest in the scene.


class Concentrator:
    """Boots at once; `wait_until_ready` waits for its console to say so."""

    def __init__(self, internet, method, secret, delay_ms=0):
        self.internet = internet
        self.console = internet.folder / "concentrator.log"
        self.console.write_text("")
        vmlinuz, initramfs = guest_files()
        internet.ip(
            f"link add {BRIDGE} type bridge",
            f"link set {net.TAP} master {BRIDGE}",
            f"address del {net.GATEWAY}/24 dev {net.TAP}",
            f"address add {net.GATEWAY}/24 dev {BRIDGE}",
            f"link set {BRIDGE} up",
            f"route add {SESSION_NETWORK} via {OWN_ADDRESS}",
        )
        settings = {
            "auth": method,
            "account": ACCOUNT,
            "secret": secret,
            "address": f"{OWN_ADDRESS}/24",
            "gateway": net.GATEWAY,
            "local": SESSION_ADDRESSES[0],
            "remote": SESSION_ADDRESSES[1],
            "dns": net.RESOLVER,
        }
        settings = " ".join(f"{name}={value}" for name, value in settings.items())
        command = ["qemu-system-x86_64", "-nodefaults", "-machine", "pc", "-m", "160"]
        command += ["-display", "none", "-no-reboot", "-kernel", vmlinuz, "-initrd", initramfs]
        command += ["-append", f"console=ttyS0 quiet panic=-1 {settings}"]
        command += ["-chardev", f"file,id=console,path={self.console}"]
        command += ["-serial", "chardev:console"]
        command += ["-device", f"{NIC_MODULE},netdev=line,mac={GUEST_MAC}"]
        command += ["-netdev", self._line(delay_ms)]
        self.process = internet.start(*command, ready=lambda: True)

    def _line(self, delay_ms):
        """A tap on the bridge, or a hub whose far end, past a delay both ways, is."""
        internet = self.internet
        if not delay_ms:
            internet.ip(*bridge_port(GUEST_TAP))
            return f"tap,id=line,ifname={GUEST_TAP},script=no,downscript=no"
        internet.ip(*bridge_port(DELAYED_TAP))
        hub = internet.folder / "hub"
        internet.start("vde_switch", "--hub", "--sock", hub, ready=lambda: (hub / "ctl").exists())
        control = internet.folder / "wirefilter.ctl"
        delay = ["-v", f"{hub}:tap://{DELAYED_TAP}", "-d", delay_ms, "-M", control]
        internet.start("wirefilter", *delay, ready=control.exists)
        return f"vde,id=line,sock={hub}"

    def wait_until_ready(self):
        give_up = time.monotonic() + TIMEOUT * host_slowness()
        while READY not in self.console.read_text(errors="replace"):
            assert self.process.poll() is None and time.monotonic() < give_up, self.log()
            time.sleep(0.05)

    def log(self):
        return self.console.read_text(errors="replace")


def bridge_port(tap):
    return [
        f"tuntap add {tap} mode tap",
        f"link set {tap} master {BRIDGE}",
        f"link set {tap} up",
    ]
