"""The texts of a form set: their ids, their translations, and the packages that hold them."""

import hii_strings

_DEFAULT_LANGUAGE = "en-US"
# The ids below stay free for prompts whose id the setup screens know.
_FIRST_FREE_ID = 0x1000


class Strings:
    def __init__(self):
        self.named = {}  # Texts that the owner uses or replaces: name to id.
        self._texts = {hii_strings.LANGUAGE_NAME_ID: "English"}
        self._ids = {}
        self._translations = {}

    def id_of(self, text, name=None):
        """Equal texts share an id, unless they are named."""
        ids, key = (self.named, name) if name else (self._ids, str(text))
        if key not in ids:
            ids[key] = _FIRST_FREE_ID + len(self._ids) + len(self.named)
            self._texts[ids[key]] = str(text)
        return ids[key]

    def prompt_id(self, line, text):
        if "prompt-id" not in line.options:
            return self.id_of(text)
        string_id = line.number("prompt-id", limit=_FIRST_FREE_ID - 1)
        if string_id == 0 or self._texts.setdefault(string_id, str(text)) != text:
            raise line.error(f"string id {string_id} is taken")
        return string_id

    def add_translations(self, line):
        (text,) = line.expect(1, options=line.options)
        for language, translation in line.options.items():
            self._translations.setdefault(language, {})[text] = translation

    def packages(self):
        """A language holds only its translations; the engine falls back on English.

        Firmware numbers a new string after the last one of a package, so all end at the same id.
        """
        in_every_language = (hii_strings.LANGUAGE_NAME_ID, max(self._texts))
        packages = [hii_strings.string_package(_DEFAULT_LANGUAGE, self._texts)]
        for language, translated in self._translations.items():
            texts = {
                string_id: translated.get(text, text)
                for string_id, text in self._texts.items()
                if text in translated or string_id in in_every_language
            }
            packages.append(hii_strings.string_package(language, texts))
        return packages
