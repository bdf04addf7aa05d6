"""A small Linux guest: Debian's kernel package, taken apart without installing it, and an initramfs
made of the host's own programs with the shared libraries that they load."""

import fcntl
import hashlib
import os
import shutil
import struct
import subprocess
import tempfile
from pathlib import Path

KERNEL_PACKAGE = "linux-image-amd64"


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


def fetch_kernel(folder, modules):
    """Debian's current kernel as `folder`/vmlinuz, and in `folder`/modules the modules named and
    those they depend on, with `order` listing them in the order to load them."""
    with tempfile.TemporaryDirectory(dir=folder.parent) as work:
        work = Path(work)
        meta = apt_download(KERNEL_PACKAGE, work)
        fields = ["dpkg-deb", "--field", meta, "Depends"]
        image = subprocess.run(fields, capture_output=True, text=True, check=True).stdout
        package = apt_download(image.split()[0], work)
        subprocess.run(["dpkg-deb", "--extract", package, work / "tree"], check=True)
        (work / "kernel/modules").mkdir(parents=True)
        (vmlinuz,) = (work / "tree/boot").glob("vmlinuz-*")
        shutil.copyfile(vmlinuz, work / "kernel/vmlinuz")
        order = load_order(work / "tree/lib/modules", modules)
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


def start_initramfs(kernel, programs, init):
    """An archive with the usual folders, the programs, busybox as the shell, the kernel's modules
    in lib/modules, and `init` as the first process."""
    archive = Archive()
    for folder in ("bin", "sbin", "proc", "sys", "dev", "tmp"):
        archive.folder(folder)
    archive.device("dev/console", 5, 1)
    for program in programs:
        archive.program(program)
    archive.link("bin/sh", shutil.which("busybox"))
    for module in (kernel / "modules").iterdir():
        archive.file(f"lib/modules/{module.name}", module.read_bytes())
    archive.file("init", init.read_bytes(), 0o755)
    return archive


def guest_files(folder, modules, inputs, make_initramfs):
    """The kernel and the initramfs in `folder`, each made once: the kernel with `modules`, and the
    initramfs by `make_initramfs(kernel, path)` again whenever a file of `inputs` changes.
    """
    folder.mkdir(parents=True, exist_ok=True)
    stamp = repr([(str(path), Path(path).read_bytes()) for path in [Path(__file__), *inputs]])
    initramfs = folder / f"initramfs-{hashlib.sha256(stamp.encode()).hexdigest()[:16]}.cpio"
    kernel = folder / "kernel"
    with open(folder / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not kernel.exists():
            fetch_kernel(kernel, modules)
        if not initramfs.exists():
            for stale in folder.glob("initramfs-*"):
                stale.unlink()
            make_initramfs(kernel, initramfs.with_suffix(".part"))
            initramfs.with_suffix(".part").rename(initramfs)
    return kernel / "vmlinuz", initramfs
