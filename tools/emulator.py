#!/usr/bin/python3
"""Boots the reference board under QEMU. Its variables, flash chip and disks last between runs."""

import argparse
import os
import shutil
import subprocess
from dataclasses import dataclass, field
from pathlib import Path

import flash_store
from disk_image import DiskImage

STOCK_FIRMWARE = Path("/usr/share/OVMF")
TEST_KEY = Path("/usr/share/ovmf/PkKek-1-snakeoil")
TEST_KEY_PASSPHRASE = "snakeoil"  # Published with the key, in the ovmf package's README.
# These three are wired into the board: see reference_board/loader/main.cpp and common/log.cpp.
FLASH_CHIP_SLOT = 0x10
SERVICE_PAGE_SLOT = 0x12
DEBUG_PORT = 0xE9
EXCEPTION_DUMP_PORT = 0x3F8  # The stock firmware writes here whether or not there is a UART.
SERVICE_PAGE_SIZE = 1 << 20
ISOLATED_NETWORK = "user,restrict=on"
VNC_DISPLAYS = "127.0.0.1:0,to=99"
COUNTED_CLOCK = "shift=0,align=off,sleep=off"
KEYS_TO_TRY = """\
At the logo:  Del setup, F8 boot menu, Tab messages; without a key, GRUB starts.
In setup:     F1 help, F7 Kiv Mode, F6 fans, F3 favourites, F12 screenshot, F10 save and reset.
To update:    Tools > Kiv Flash 3, then UPDATE.CAP on the USB stick."""


@dataclass
class Emulator:
    """One machine. All that outlasts a power cut is in `folder`."""

    folder: Path
    loader: Path
    sata: list = field(default_factory=list)
    usb: list = field(default_factory=list)
    tablet: bool = True
    network: str | None = None  # A QEMU -netdev description without its id.
    resolution: tuple = (1024, 768)
    secure_boot: bool = False
    # GRUB 2.06 runs out of memory with 256 MiB while it loads a Debian kernel and its initrd; with
    # 512 MiB it boots them. `make run` and the scenes both take this size.
    memory_mib: int = 512
    # Each instruction then takes one nanosecond of the machine's clock, and its time-stamp counter
    # counts them; a halted processor jumps to the next timer's deadline at once.
    counted: bool = False

    def __post_init__(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        self.variables = self.folder / "variables.fd"
        self.flash_chip = self.folder / "flash.bin"
        self.service_page = self.folder / "service.bin"
        self.log = self.folder / "board.log"
        self.crash_dump = self.folder / "crash.txt"
        self._flavour = "4M.snakeoil.fd" if self.secure_boot else "4M.fd"
        if not self.variables.exists():
            shutil.copyfile(STOCK_FIRMWARE / f"OVMF_VARS_{self._flavour}", self.variables)
        with open(self.service_page, "wb") as page:
            page.truncate(SERVICE_PAGE_SIZE)
        if self.secure_boot:
            self.loader = sign_image(self.loader, self.folder / "loader.efi")

    def command(self):
        width, height = self.resolution
        command = ["qemu-system-x86_64", "-nodefaults", "-m", str(self.memory_mib)]
        command += ["-machine", f"q35,smm={'on' if self.secure_boot else 'off'},vmport=off"]
        command += ["-device", f"VGA,xres={width},yres={height},romfile="]
        if self.counted:
            command += ["-icount", COUNTED_CLOCK]
        command += output_port("log", self.log, DEBUG_PORT)
        command += output_port("crash", self.crash_dump, EXCEPTION_DUMP_PORT)
        command += shared_memory("flash", self.flash_chip, FLASH_CHIP_SLOT)
        command += shared_memory("service", self.service_page, SERVICE_PAGE_SLOT)
        return command + self._firmware() + self._devices()

    def _firmware(self):
        code = STOCK_FIRMWARE / f"OVMF_CODE_{self._flavour}"
        options = ["-drive", f"if=pflash,format=raw,readonly=on,file={code}"]
        options += ["-drive", f"if=pflash,format=raw,cache=unsafe,file={self.variables}"]
        if self.secure_boot:
            options += ["-global", "driver=cfi.pflash01,property=secure,value=on"]
        return options + ["-global", "ICH9-LPC.disable_s3=1", "-kernel", str(self.loader)]

    def _devices(self):
        options = ["-device", "qemu-xhci"] if self.tablet or self.usb else []
        if self.tablet:
            options += ["-device", "usb-tablet"]
        for port, disk in enumerate(self.sata):
            options += drive(f"sata{port}", disk, f"ide-hd,bus=ide.{port}")
        for port, disk in enumerate(self.usb):
            options += drive(f"usb{port}", disk, "usb-storage,removable=on")
        if self.network:
            options += ["-netdev", f"{self.network},id=net"]
            options += ["-device", "virtio-net-pci,netdev=net,romfile="]
        return options


def output_port(name, path, port):
    backend = f"file,id={name},append=on,path={path}"
    return ["-chardev", backend, "-device", f"isa-debugcon,chardev={name},iobase={port}"]


def shared_memory(name, path, slot):
    backend = f"memory-backend-file,id={name},share=on,size={path.stat().st_size},mem-path={path}"
    return ["-object", backend, "-device", f"ivshmem-plain,master=on,memdev={name},addr={slot:#x}"]


def drive(name, disk, device):
    backend = f"if=none,id={name},format=raw,cache=unsafe,file={disk.path}"
    return ["-drive", backend, "-device", f"{device},drive={name}"]


def sign_image(image, signed):
    """Signs an EFI image with the key that the Secure Boot flavour of the firmware trusts."""
    key = signed.with_suffix(".key")
    unlock = ["openssl", "pkey", "-in", f"{TEST_KEY}.key", "-out", key]
    subprocess.run([*unlock, "-passin", f"pass:{TEST_KEY_PASSPHRASE}"], check=True)
    sign = ["sbsign", "--key", key, "--cert", f"{TEST_KEY}.pem", "--output", signed, image]
    subprocess.run(sign, check=True, capture_output=True)
    return signed


def lasting_disk(path, contents):
    """The disk at `path`, made if it is missing, with the files under `contents` put on it."""
    disk = DiskImage(path) if path.exists() else DiskImage.create(path, {})
    files = sorted(file for file in contents.rglob("*") if file.is_file())
    disk.write({str(file.relative_to(contents)): file for file in files})
    return disk


def program_new_build(emulator, volume):
    """A new build replaces the chip's contents; otherwise an update made inside the board stays."""
    programmed = emulator.folder / "programmed.fv"
    image = volume.read_bytes()
    if not (emulator.flash_chip.exists() and programmed.exists()) or (
        programmed.read_bytes() != image
    ):
        flash_store.create(emulator.flash_chip, image)
        programmed.write_bytes(image)


def display_options():
    known = subprocess.run(["qemu-system-x86_64", "-display", "help"], capture_output=True).stdout
    if b"gtk" in known and {"DISPLAY", "WAYLAND_DISPLAY"} & os.environ.keys():
        return ["-display", "gtk"]
    print("No window can be opened: connect a VNC viewer to the address below.", flush=True)
    return ["-vnc", VNC_DISPLAYS]


def main():
    build = Path(__file__).resolve().parent.parent / "build"
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", type=Path, default=build / "firmware", help="firmware build")
    parser.add_argument("--state", type=Path, default=build / "run", help="the machine's state")
    parser.add_argument("qemu_options", nargs="*", help="further QEMU options, after --")
    arguments = parser.parse_args()

    emulator = Emulator(arguments.state, arguments.build / "loader.efi", network=ISOLATED_NETWORK)
    emulator.sata.append(
        lasting_disk(arguments.state / "sata0.img", arguments.build / "disks/sata")
    )
    emulator.usb.append(lasting_disk(arguments.state / "usb0.img", arguments.build / "disks/usb"))
    program_new_build(emulator, arguments.build / "board.fv")
    emulator.log.write_text("")
    print(KEYS_TO_TRY)
    print(f"The board's log is {emulator.log}. Ctrl+C switches the machine off.", flush=True)
    command = emulator.command() + display_options() + arguments.qemu_options
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()
