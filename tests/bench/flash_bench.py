"""What the progress page costs: flashing under it, against the flash driver alone, in time and in
instructions."""

import pytest
from figures import counted, report
from harness import image
from harness.capsules import capsule, staged


def flashing_ticks(machine):
    ticks = int(machine.wait_for_log(r"flash: written in (\d+) ticks")[1])
    machine.power_off()
    return ticks


@pytest.mark.parametrize("figure", ["flash_ui_overhead", "flash_ui_instructions"])
def test_flash_ui_overhead(boot, figure):
    if figure == "flash_ui_instructions":
        boot = counted(boot)
    stick = {"X.CAP": capsule(), "EFI/BOOT/BOOTX64.EFI": image("bare_flash_app")}
    alone = flashing_ticks(boot(usb=[stick], without=["VorqSetup"]))
    with_page = flashing_ticks(boot(usb=[stick], settings=staged("X.CAP")))
    report(figure, [with_page / alone], 1.25)
