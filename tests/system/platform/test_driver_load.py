"""The setup driver, loaded by real firmware from the board's volume."""

import re
import subprocess

import pack_volume
import pytest
from harness import BUILD, image

LANGUAGES = "en-US fr-FR zh-cht chs ja-JP de-DE es-ES ru-RU ko-KR".split()


def language_name(code):
    source = (BUILD.parents[1] / f"resources/strings/{code}.txt").read_text()
    return re.search(r'^LanguageName .*?"(.*)"', source, re.MULTILINE)[1]


def assert_post_manager_takes_over(machine):
    assert machine.wait_for_log("boot sequence: (.*)")[1] == "calling PostBootMain"


def test_the_image_is_a_boot_service_driver_without_imports():
    dump = ["x86_64-w64-mingw32-objdump", "-p", image("VorqSetup")]
    headers = subprocess.check_output(dump, text=True)
    assert re.search(r"^Subsystem\s+0000000b", headers, re.MULTILINE)
    assert "DLL Name" not in headers


def test_the_driver_starts_and_has_its_strings_in_nine_languages(boot):
    machine = boot(drivers=["string_probe"])
    assert_post_manager_takes_over(machine)
    names = "".join(f"{code}={language_name(code)};" for code in LANGUAGES)
    assert f"strings: {names}\n" in machine.log


def test_without_its_database_the_driver_leaves_nothing_behind(boot):
    def drop_database(files):
        driver = next(file for file in files if file.name == "VorqSetup")
        freeform = pack_volume.SECTION_TYPES["freeform"]
        driver.sections = [section for section in driver.sections if section.type != freeform]

    machine = boot(drivers=["entry_probe"], edit_volume=drop_database)
    before = machine.wait_for_log("census: .*")[0]
    assert machine.wait_for_log("entry: (.*)")[1] == "EFI_NOT_FOUND"
    assert machine.wait_for_log("census: .*")[0] == before
    machine.wait_for_text("Nothing to start")


def test_the_driver_starts_from_a_compressed_volume(boot):
    machine = boot(firmware=pack_volume.compress_volume((BUILD / "board.fv").read_bytes()))
    assert_post_manager_takes_over(machine)


def test_the_driver_starts_under_secure_boot(boot):
    machine = boot(secure_boot=True)
    assert_post_manager_takes_over(machine)
    assert machine.variable("SecureBoot") == b"\x01"


@pytest.mark.parametrize("prepare", [bytes, pack_volume.compress_volume])
def test_another_reader_finds_no_fault_with_the_volume(tmp_path, prepare):
    volume = tmp_path / "board.fv"
    volume.write_bytes(prepare((BUILD / "board.fv").read_bytes()))
    assert subprocess.check_output(["UEFIExtract", volume, "report"], text=True) == ""
    assert "VorqSetup" in (tmp_path / "board.fv.report.txt").read_text()


@pytest.mark.parametrize(
    "line, complaint",
    [
        ("  pe32 missing.efi", "missing.efi"),
        ("data twin 6F2B9C41-7D35-4A8E-B1C6-3E90A5D47F28", "names two files"),
        ("module x", "no kind of file"),
    ],
)
def test_the_volume_packer_names_the_line_at_fault(tmp_path, line, complaint):
    manifest = tmp_path / "bad.manifest"
    manifest.write_text(f"driver first 6F2B9C41-7D35-4A8E-B1C6-3E90A5D47F28\n\n{line}\n")
    with pytest.raises(pack_volume.InputError, match=f"bad.manifest:3: .*{complaint}"):
        pack_volume.read_manifest(manifest)
