"""What the progress page costs: flashing under it, against the flash driver alone."""

from figures import report
from harness import image
from harness.capsules import capsule, staged


def flashing_time(machine):
    ticks = int(machine.wait_for_log(r"flash: written in (\d+) ticks")[1])
    machine.power_off()
    return ticks


def test_flash_ui_overhead(boot):
    stick = {"X.CAP": capsule(), "EFI/BOOT/BOOTX64.EFI": image("bare_flash_app")}
    alone = flashing_time(boot(usb=[stick], without=["VorqSetup"]))
    with_page = flashing_time(boot(usb=[stick], settings=staged("X.CAP")))
    report("flash_ui_overhead", [with_page / alone], 1.25)
