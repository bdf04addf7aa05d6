"""What the setup driver adds to a boot, from power-on: to the boot loader in time, and to an
operating system's taking the machine over in instructions."""

import statistics
import time

from figures import counted, report
from harness import image
from harness.boot_variables import timeout

ROUNDS = 5


def prepare(boot, loader, **options):
    """The first start creates variables, so it is not measured."""
    disk = {"EFI/BOOT/BOOTX64.EFI": image(loader)}
    machine = boot(variables=[timeout(0)], sata=[disk], cold=True, **options)
    machine.wait_for_log("boot report" if loader == "boot_report" else "languages:")
    machine.power_off()
    return machine


def time_to_loader(machine):
    machine.power_off()
    start = time.monotonic()
    machine.power_on()
    machine.wait_until(lambda: "boot report" in machine.log.rpartition("loader: starting")[2])
    return time.monotonic() - start


def instructions_to_take_over(machine):
    """The probe exits the boot services, logs, and halts with interrupts off for good."""
    logged = len(machine.log)
    machine.power_on()
    machine.wait_until(lambda: machine.log[logged:].count("languages:") == 2)
    count = machine.instructions()
    machine.power_off()
    return count


def test_boot_overhead(boot):
    with_driver = prepare(boot, "boot_report")
    direct = prepare(boot, "boot_report", without=["VorqSetup"])
    ratios = []
    for _ in range(ROUNDS):
        times = []
        for machine in (with_driver, direct):
            times.append(time_to_loader(machine))
            machine.power_off()
        ratios.append(times[0] / times[1])
    report("boot_overhead", statistics.median(ratios), 1.10)


def test_boot_instructions(boot):
    with_driver = prepare(counted(boot), "handover_probe_app")
    direct = prepare(counted(boot), "handover_probe_app", without=["VorqSetup"])
    counts = [instructions_to_take_over(machine) for machine in (with_driver, direct)]
    print(
        f"\n{counts[0] / 1e6:.1f} M instructions with the driver, {counts[1] / 1e6:.1f} M without"
    )
    report("boot_instructions", counts[0] / counts[1], 1.10)
