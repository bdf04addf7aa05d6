import subprocess
import sys
from pathlib import Path

import pytest

PACKER = Path(__file__).parents[3] / "tools/pack_strings.py"
ENGLISH = '[main 2]\nName 1 "English"\nFree "%d of %s"\nFixed 0x2 "Two"\n'


def pack(folder: Path, english: str, german: str = ""):
    (folder / "en-US.txt").write_text(english)
    (folder / "de-DE.txt").write_text("[main]\n" + german)
    command = [sys.executable, "-B", PACKER, "out", "en-US.txt", "de-DE.txt"]
    return subprocess.run(command, cwd=folder, capture_output=True, text=True)


def test_free_ids_go_round_the_fixed_ones(tmp_path):
    assert pack(tmp_path, ENGLISH).returncode == 0
    assert "kFree = 0x3;" in (tmp_path / "out/main.h").read_text()


@pytest.mark.parametrize(
    "english, german, complaint",
    [
        ('Clash 2 "x"', "", "en-US.txt:5: id 2 is Fixed's, at en-US.txt:4"),
        ('Free "x"', "", "en-US.txt:5: Free is already at en-US.txt:3"),
        ('Open "x', "", "en-US.txt:5: expected"),
        ("", 'Other "x"', "de-DE.txt:2: there is no string Other"),
        ("", 'Free "%s von %d"', "de-DE.txt:2: the % conversions differ"),
    ],
)
def test_bad_input_names_its_file_and_line(tmp_path, english, german, complaint):
    result = pack(tmp_path, ENGLISH + english, german)
    assert result.returncode != 0 and result.stderr.startswith(complaint)
