"""What the setup driver adds to the time from power-on to the boot loader."""

import statistics
import time

from figures import report
from harness import image
from harness.boot_variables import timeout

ROUNDS = 5


def time_to_loader(machine):
    machine.power_off()
    start = time.monotonic()
    machine.power_on()
    machine.wait_until(lambda: "boot report" in machine.log.rpartition("loader: starting")[2])
    return time.monotonic() - start


def test_boot_overhead(boot):
    def prepare(**options):
        """The first start creates variables, so it is not measured."""
        disk = {"EFI/BOOT/BOOTX64.EFI": image("boot_report")}
        machine = boot(variables=[timeout(0)], sata=[disk], cold=True, **options)
        machine.wait_for_log("boot report")
        machine.power_off()
        return machine

    with_driver, direct = prepare(), prepare(without=["VorqSetup"])
    ratios = []
    for _ in range(ROUNDS):
        times = []
        for machine in (with_driver, direct):
            times.append(time_to_loader(machine))
            machine.power_off()
        ratios.append(times[0] / times[1])
    report("boot_overhead", statistics.median(ratios), 1.10)
