"""The variables that an operating system or the setup pages would have left behind."""

import struct
import zlib

from .machine import image
from .service import BOOT_TIME, Variable

END_NODE = b"\x7f\xff\x04\x00"
REPORT_FILE = "report.efi"
SETUP_ENTERED = "status 00000001 03050007"
WAIT_STARTS = "1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"
SETUP_LEFT = "03CCB061-CDA8-4C45-9609-ECDBCFD9E239"
WAIT_ENDED = "CAD40D6E-C871-4398-910D-2D74EE94711A"


def report_disk():
    return {REPORT_FILE: image("boot_report")}


def terminated(text):
    return (text + "\0").encode("utf-16-le")


def words(*numbers):
    return struct.pack(f"<{len(numbers)}H", *numbers)


def boot_option(number, disk, file=REPORT_FILE, active=True, options="", description=None):
    """A short-form option for a file on the disk's partition; "Option <number>" by default."""
    partition = struct.pack("<BBHIQQI12xBB", 4, 1, 42, 1, 0, 0, disk.signature, 1, 1)
    name = terminated("\\" + file)
    path = partition + struct.pack("<BBH", 4, 4, 4 + len(name)) + name + END_NODE
    head = struct.pack("<IH", active, len(path)) + terminated(description or f"Option {number}")
    return Variable(f"Boot{number:04X}", head + path + options.encode("utf-16-le"))


def key_option(option, scan_code):
    number = int(option.name[4:], 16)
    return Variable(
        "Key0000", struct.pack("<IIHHH", 1 << 30, zlib.crc32(option.data), number, scan_code, 0)
    )


def timeout(seconds=0xFFFF):
    return Variable("Timeout", words(seconds))


def boot_flow(flow):
    vendor = "ef152fb4-7b2f-427d-bdb4-7e0a05826e64"
    return Variable("BootFlow", struct.pack("<I", flow), vendor, BOOT_TIME)


def passwords(user="", administrator=""):
    """With the text screen in place of the logo."""
    fields = (text.encode("utf-16-le").ljust(40, b"\0") for text in (user, administrator))
    return Variable(
        "KLORVXSetup", b"".join(fields) + b"\0", "c811fa38-42c8-4579-a9bb-60e94eddfb34", 3
    )


def start_with_options(boot, make_variables, **options):
    """Boots with a SATA disk that holds the report image, and the variables made for that disk."""
    machine = boot(sata=[report_disk()], hold=True, **options)
    for variable in make_variables(machine.sata[0]):
        machine.set_variable(variable)
    machine.resume()
    return machine


def next_report(machine):
    """The number of the next option that starts, and the rest of its report."""
    match = machine.wait_for_log(r"boot report: current (\w+), (.*)")
    return int(match[1], 16), match[2]
