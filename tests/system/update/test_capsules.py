"""The packer's capsules, judged by another tool and by the board's flash driver alone."""

import subprocess

import pytest
import signing_key
from harness import image
from harness.capsules import capsule, payload


@pytest.mark.parametrize("lzma", [False, True])
def test_an_outside_tool_reads_a_capsule(tmp_path, lzma):
    file = tmp_path / "X.CAP"
    file.write_bytes(capsule(lzma=lzma))
    remarks = subprocess.check_output(["UEFIExtract", file, "report"], text=True).splitlines()
    # It warns of every signed capsule that editing would void the signature.
    assert [line for line in remarks if "after image modifications" not in line] == []
    assert "flash_driver" in (tmp_path / "X.CAP.report.txt").read_text()


def flash_alone(boot, signed, **options):
    stick = {"X.CAP": signed, "EFI/BOOT/BOOTX64.EFI": image("bare_flash_app")}
    return boot(usb=[stick], without=["VorqSetup"], **options)


def test_the_driver_flashes_only_what_its_key_signed_for_this_board(boot, tmp_path):
    signing_key.create(tmp_path / "other.pem")
    for signed, complaint in [
        (capsule(key=tmp_path / "other.pem"), "signature is not valid"),
        (capsule(model="K220M-MARLIN2"), "for another board"),
    ]:
        machine = flash_alone(boot, signed)
        machine.wait_for_log(complaint)
        assert machine.flash_image() != payload(signed)
        machine.power_off()


def test_the_board_starts_after_a_power_cut_at_any_point(boot):
    signed = capsule()
    machine = flash_alone(boot, signed)
    old, new = machine.flash_image(), payload(signed)
    slot = machine.emulator.flash_chip.stat().st_size // 2 + 4096

    def is_written(offset):
        with open(machine.emulator.flash_chip, "rb") as chip:
            chip.seek(slot + offset)
            return chip.read(256) == new[offset : offset + 256]

    for offset in (0, len(new) // 2, len(new) * 7 // 8):
        machine.wait_for_log("flash: writing")
        machine.wait_until(lambda: is_written(offset), "a block to be written")
        machine.power_off()
        assert machine.flash_image() == old
        machine.power_on()
        machine.wait_for_log("flash: driver 1000 started")

    machine.wait_for_log("flash: written")
    machine.power_off()
    machine.power_on()
    machine.wait_for_log("flash: driver 1100 started")
