import subprocess
import sys
from pathlib import Path

import pytest

COMPILER = Path(__file__).parents[3] / "tools/compile_forms.py"
GUID = "7C05B9E2-18AF-4D63-95E4-0B3D6A8F21C7"
SOURCE = f"""\
variable Store index=0 guid={GUID} size=4
formset "Set" guid={GUID}
  form 1 "Form"
    numeric Wide "Wide" at=Store:0 width=2
    include "rows.form"
"""


@pytest.mark.parametrize(
    "rows, complaint",
    [
        ('checkbox A "A" at=Store:1', "1: byte 1 of Store is taken by"),
        ('numeric A "A" at=Store:3 width=2', "1: the value ends beyond the 4 bytes of Store"),
        ('checkbox Wide "A" at=Store:2', "1: the name or id of 'Wide' is used twice"),
        ('checkbox A "A" at=Store:2 defualt=1', "1: 'checkbox' has no option 'defualt'"),
        ('oneof A "A" at=Store:2 default=2\n  option 1 "One"', "1: the default is none of"),
        ('\nsuppress-if Narrow == 1\n  text "A"', "2: there is no question 'Narrow'"),
        ("suppress-if ( Wide > 1", "1: a ')' is missing"),
        ('goto A "A" form=2', "1: there is no form 2"),
        ('text "A', "1: unterminated text"),
        ('suppress-if true\n    text "A"\n  text "B"', "3: the indentation matches no line"),
        ('include "set.forms"', "1: cannot include 'set.forms'"),
    ],
)
def test_bad_input_names_its_file_and_line(tmp_path, rows, complaint):
    (tmp_path / "set.forms").write_text(SOURCE)
    (tmp_path / "rows.form").write_text(rows)
    command = [sys.executable, "-B", COMPILER, "set.forms", "out"]
    result = subprocess.run(command, cwd=tmp_path, capture_output=True, text=True)
    assert result.returncode != 0 and f"rows.form:{complaint}" in result.stderr
