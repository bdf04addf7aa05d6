"""The reference board and the firmware runtime, without the setup driver."""

import pytest
from harness import SceneFailure, Variable, image

VENDOR = "0b7e3d52-91c4-4f6a-8d15-a2c6e9f04b37"
LEFT, RIGHT, WHEEL_DOWN = 6, 1, 10


def run_alone(boot, application):
    return boot(without=["VorqSetup"], usb=[{"EFI/BOOT/BOOTX64.EFI": image(application)}])


def test_keys_and_pointer_reach_the_board(boot):
    machine = run_alone(boot, "input_probe_app")
    machine.press("a", "!", "del", "ctrl+f2")
    machine.click(300, 200)
    machine.click(1023, 767, "right")
    machine.scroll(1)
    machine.wait_for_idle()
    assert [line[7:] for line in machine.log.splitlines() if line.startswith("input: ")] == [
        *("key 0 61 80000000", "key 0 21 80000000", "key 8 0 80000000", "key C 0 80000008"),
        *(f"pointer 300 200 {code}" for code in (0, LEFT, 0)),
        *(f"pointer 1023 767 {code}" for code in (0, RIGHT, 0, WHEEL_DOWN, 0)),
    ]


def test_variables_survive_a_reset_and_a_power_cut(boot):
    stored = [
        Variable("Kept", b"\x01\x02\x03", VENDOR),
        # The stock firmware would overwrite these two.
        Variable("Timeout", b"\x07\x00"),
        Variable("PlatformLang", b"ru-RU\0"),
    ]
    machine = boot(variables=[*stored, Variable("Lost", b"\x01", VENDOR, 2)], hold=True)
    machine.reset(hold=True)
    assert [machine.find_variable(v.name, v.vendor) for v in stored] == stored
    assert machine.variable("Lost", VENDOR) is None

    machine.power_off()
    machine.power_on(hold=True)
    assert [machine.find_variable(v.name, v.vendor) for v in stored] == stored
    # The stock firmware's menu is neither a boot option nor on a hot key.
    assert not [name for name, _ in machine.variable_names() if name.startswith(("Boot0", "Key0"))]


def test_the_operating_system_gets_the_stock_variable_services(boot):
    machine = run_alone(boot, "handover_probe_app")
    assert "ko-KR" in machine.wait_for_log("languages: (.*)")[1]
    stock = machine.wait_for_log("languages: (.*)")[1]
    assert "en-US" in stock and "ko-KR" not in stock


def test_the_runtime_works_and_reports_lack_of_memory(boot):
    machine = run_alone(boot, "runtime_probe_app")
    with pytest.raises(SceneFailure, match="Fatal error: out of memory"):
        machine.wait_for_log("runtime: got")
    assert "move 1, heap 1, jump 1, maths 1, buffer EFI_OUT_OF_RESOURCES" in machine.log
