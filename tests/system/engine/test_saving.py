"""The engine's save through the real firmware's routing, beside that firmware's own form sets."""

from emulator import ISOLATED_NETWORK


def edits(machine):
    names = ["WakeHour", "PerformanceBias", "CpuFanProfile", "VlanId"]
    found = [machine.wait_for_log(rf"^edit: {name} was (.*)$")[1] for name in names]
    assert machine.wait_for_log("^edit: saved: (.*)$")[1] == "EFI_SUCCESS"
    return found


def test_every_kind_of_store_keeps_its_edit_over_a_reset(boot):
    machine = boot(drivers=["edit_and_save"], without=["VorqSetup"], network=ISOLATED_NETWORK)
    assert edits(machine) == [
        "7: EFI_SUCCESS",
        "1: EFI_SUCCESS",
        "0: EFI_SUCCESS",
        "0: EFI_SUCCESS",
    ]
    machine.reset()
    # The owner refuses the next bias, having looked at another of the cached settings.
    assert edits(machine) == [
        "8: EFI_SUCCESS",
        "2: EFI_UNSUPPORTED",
        "1: EFI_SUCCESS",
        "1: EFI_SUCCESS",
    ]
