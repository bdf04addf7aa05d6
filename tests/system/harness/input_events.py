"""Keys and pointer actions as QMP input events, for a US keyboard and a tablet."""

KEY_NAMES = {"enter": "ret", "del": "delete", "space": "spc", "pageup": "pgup", "pagedown": "pgdn"}
PUNCTUATION = {
    " ": "spc",
    "-_": "minus",
    "=+": "equal",
    "[{": "bracket_left",
    "]}": "bracket_right",
    "\\|": "backslash",
    ";:": "semicolon",
    "'\"": "apostrophe",
    "`~": "grave_accent",
    ",<": "comma",
    ".>": "dot",
    "/?": "slash",
    **{digit + shifted: digit for digit, shifted in zip("1234567890", "!@#$%^&*()")},
}
TABLET_RANGE = 0x8000


def key_codes(key):
    """The keys to hold down, in order, for "a", "A", "!", "enter", "f10" or "ctrl+f2"."""
    if len(key) > 1:
        modifier, plus, rest = key.partition("+")
        return [modifier, *key_codes(rest)] if plus else [KEY_NAMES.get(key, key)]
    for characters, code in PUNCTUATION.items():
        if key in characters:
            return [code] if key == characters[0] else ["shift", code]
    return ["shift", key.lower()] if key.isupper() else [key]


def stroke(key):
    codes = key_codes(key)
    changes = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
    return [
        {"type": "key", "data": {"key": {"type": "qcode", "data": code}, "down": down}}
        for code, down in changes
    ]


def move(position, screen_size):
    """Aims at the middle of the pixel."""
    return [
        {"type": "abs", "data": {"axis": axis, "value": int((pixel + 0.5) * TABLET_RANGE / size)}}
        for axis, pixel, size in zip("xy", position, screen_size)
    ]


def button(name, down):
    return [{"type": "btn", "data": {"button": name, "down": down}}]
