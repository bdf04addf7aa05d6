"""The language variables that an operating system reads."""

from harness.boot_variables import timeout


def codes(text, width=None):
    text = text.rstrip(b"\0").decode()
    return (
        text.split(";")
        if width is None
        else [text[i : i + width] for i in range(0, len(text), width)]
    )


def test_the_old_language_pair_follows_the_eighth_language(boot):
    machine = boot(variables=[timeout()])
    machine.press("del")
    machine.click_label("English")
    machine.press(*["down"] * 7, "enter")
    machine.wait_for_idle()
    assert machine.variable("PlatformLang") == b"ru-RU\0"
    platform_codes = codes(machine.variable("PlatformLangCodes"))
    old_codes = codes(machine.variable("LangCodes"), 3)
    assert len(old_codes) == len(platform_codes)
    assert machine.variable("Lang") == b"rus\0"
    assert old_codes.index("rus") == platform_codes.index("ru-RU")
