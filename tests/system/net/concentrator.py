"""A provider's access concentrator: Debian's pppoe-server and pppd in a small Linux guest.

The host's kernel need have no PPP of its own. The guest boots Debian's kernel package, taken
apart once per build folder without installing it, with an initramfs made of the host's own
pppoe-server, pppd and busybox. Its card is on the scene's bridge, and it routes the sessions'
IP to the scene's servers as a provider would.
"""

import fcntl
import hashlib
import os
import shutil
import struct
import subprocess
import tempfile
import time
from pathlib import Path

from harness import BUILD
from harness.machine import TIMEOUT, host_slowness

from net import internet as net

FOLDER = BUILD.parent / "concentrator"
INIT = Path(__file__).parent / "peers" / "concentrator_init.sh"
KERNEL_PACKAGE = "linux-image-amd64"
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


# The kernel, taken from its package once.


def modinfo(module):
    """The fields of a kernel module's .modinfo section."""
    data = module.read_bytes()
    (sections_at,) = struct.unpack_from("<Q", data, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", data, 0x3A)

    def section(index):
        name, _, _, _, offset, size = struct.unpack_from(
            "<IIQQQQ", data, sections_at + index * entry_size
        )
        return name, data[offset : offset + size]

    names = section(names_index)[1]
    for index in range(count):
        name, content = section(index)
        if names[name : names.index(b"\0", name)] == b".modinfo":
            fields = (field.decode().partition("=") for field in content.split(b"\0") if field)
            return {key: value for key, _, value in fields}
    return {}


def load_order(tree, wanted):
    """The modules' files, each after those it depends on."""
    files = {path.name.removesuffix(".ko").replace("-", "_"): path for path in tree.rglob("*.ko")}
    order = []

    def visit(name):
        if files[name] not in order:
            for dependency in filter(None, modinfo(files[name]).get("depends", "").split(",")):
                visit(dependency.replace("-", "_"))
            order.append(files[name])

    for name in wanted:
        visit(name)
    return order


def apt_download(package, folder):
    command = ["apt-get", "download", "-qq", package]
    if subprocess.run(command, cwd=folder, capture_output=True).returncode:
        subprocess.run(["apt-get", "update", "-qq"], check=True)  # A new machine has no lists.
        subprocess.run(command, cwd=folder, check=True, capture_output=True)
    return next(folder.glob(f"{package}_*.deb"))


def fetch_kernel(folder):
    """Debian's current kernel and the modules that the guest loads, without installing them."""
    with tempfile.TemporaryDirectory(dir=FOLDER) as work:
        work = Path(work)
        meta = apt_download(KERNEL_PACKAGE, work)
        fields = ["dpkg-deb", "--field", meta, "Depends"]
        image = subprocess.run(fields, capture_output=True, text=True, check=True).stdout
        package = apt_download(image.split()[0], work)
        subprocess.run(["dpkg-deb", "--extract", package, work / "tree"], check=True)
        (work / "kernel/modules").mkdir(parents=True)
        (vmlinuz,) = (work / "tree/boot").glob("vmlinuz-*")
        shutil.copyfile(vmlinuz, work / "kernel/vmlinuz")
        order = load_order(work / "tree/lib/modules", MODULES)
        for module in order:
            shutil.copyfile(module, work / "kernel/modules" / module.name)
        (work / "kernel/modules/order").write_text("".join(f"{m.name}\n" for m in order))
        (work / "kernel").rename(folder)


# The initramfs, made of the host's programs.


class Archive:
    """A cpio archive in the "new ASCII" form that the kernel unpacks."""

    def __init__(self):
        self.data = bytearray()
        self.names = set()

    def _entry(self, name, mode, content=b"", device=(0, 0)):
        name = name.strip("/")
        if name in self.names:
            return
        self.names.add(name)
        fields = [
            len(self.names),
            mode,
            0,
            0,
            1,
            0,
            len(content),
            0,
            0,
            *device,
            len(name) + 1,
            0,
        ]
        self.data += b"070701" + "".join(f"{field:08X}" for field in fields).encode()
        self.data += name.encode() + b"\0"
        self.data += bytes(-len(self.data) % 4) + content + bytes(-len(content) % 4)

    def folder(self, name):
        parts = Path(name.strip("/")).parts
        for depth in range(1, len(parts) + 1):
            self._entry("/".join(parts[:depth]), 0o40755)

    def file(self, name, content, mode=0o644):
        self.folder(str(Path(name).parent))
        self._entry(name, 0o100000 | mode, content)

    def link(self, name, target):
        self.folder(str(Path(name).parent))
        self._entry(name, 0o120777, target.encode())

    def device(self, name, major, minor):
        self.folder(str(Path(name).parent))
        self._entry(name, 0o20600, device=(major, minor))

    def host_file(self, path):
        """A host file at its own path; a symbolic link brings its target too."""
        path = Path(path)
        if path.is_symlink():
            target = os.readlink(path)
            self.link(str(path), target)
            self.host_file(os.path.normpath(path.parent / target))
        else:
            self.file(str(path), path.read_bytes(), path.stat().st_mode & 0o777)

    def program(self, path):
        """A host program with the shared libraries that it loads."""
        self.host_file(path)
        listing = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
        for line in listing.splitlines():
            library = line.split("=>")[-1].split("(")[0].strip()
            if library.startswith("/"):
                self.host_file(library)

    def trailer(self):
        self._entry("TRAILER!!!", 0)
        return bytes(self.data)


def make_initramfs(kernel, path):
    archive = Archive()
    for folder in ("bin", "sbin", "proc", "sys", "dev", "run/lock", "tmp", "var/log"):
        archive.folder(folder)
    archive.device("dev/console", 5, 1)
    archive.link("var/run", "../run")
    archive.link("var/lock", "../run/lock")
    for name in PROGRAMS:
        archive.program(shutil.which(name, path=net.SEARCH_PATH))
    archive.link("bin/sh", shutil.which("busybox"))
    for file in SHIPPED:
        archive.host_file(file)
    for module in (kernel / "modules").iterdir():
        archive.file(f"lib/modules/{module.name}", module.read_bytes())
    archive.file("init", INIT.read_bytes(), 0o755)
    path.write_bytes(archive.trailer())


def guest_files():
    """The kernel and the initramfs, made once for the programs installed now."""
    FOLDER.mkdir(parents=True, exist_ok=True)
    inputs = [Path(__file__), INIT, *SHIPPED]
    inputs += [Path(shutil.which(name, path=net.SEARCH_PATH)) for name in PROGRAMS]
    stamp = repr([(str(path), path.read_bytes()) for path in inputs])
    initramfs = FOLDER / f"initramfs-{hashlib.sha256(stamp.encode()).hexdigest()[:16]}.cpio"
    kernel = FOLDER / "kernel"
    with open(FOLDER / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not kernel.exists():
            fetch_kernel(kernel)
        if not initramfs.exists():
            for stale in FOLDER.glob("initramfs-*"):
                stale.unlink()
            make_initramfs(kernel, initramfs.with_suffix(".part"))
            initramfs.with_suffix(".part").rename(initramfs)
    return kernel / "vmlinuz", initramfs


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
