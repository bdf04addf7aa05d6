"""Compiles one source file: its variables, and at most one form set."""

import uuid

import hii_strings

from . import source
from .database import build_database
from .default_store import build_default_store
from .formset import Formset, walk
from .strings import Strings
from .variables import Variable


class Compilation:
    def __init__(self, path):
        self.files = []
        self.variables = {}
        self.strings = Strings()
        self.formset = None
        self.variants = {}  # The form set with the `only-in` blocks of one name.
        self._formset_line = None
        for line in source.read(path, self.files):
            self._add_top_level(line)
        if self._formset_line:
            self._compile_formset(self._formset_line)

    def _add_top_level(self, line):
        if line.keyword == "variable":
            self._add_variable(Variable(line, varstore_id=len(self.variables) + 1))
        elif line.keyword == "translate":
            self.strings.add_translations(line)
        elif line.keyword == "formset" and not self._formset_line:
            self._formset_line = line
        else:
            raise line.error(f"'{line.keyword}' is not allowed here")

    def _add_variable(self, variable):
        for other in self.variables.values():
            same_index = variable.index is not None and variable.index == other.index
            if same_index or variable.name == other.name:
                raise variable.line.error(f"the name or index is taken by {other.line.place}")
        self.variables[variable.name] = variable

    def _compile_formset(self, line):
        self.formset = Formset(line, self.variables, self.strings)
        for child in walk(line):
            if child.keyword == "only-in":
                (name,) = child.expect(1)
                self.variants[name] = Formset(line, self.variables, self.strings, name)
            elif child.keyword == "owner-text":
                name, text = child.expect(2)
                self.strings.id_of(text, name)

    def package_list(self, formset, with_strings=True):
        packages = [formset.package] + (self.strings.packages() if with_strings else [])
        return hii_strings.package_list(uuid.UUID(bytes_le=formset.guid), packages)

    def has_database(self):
        return any(variable.index is not None for variable in self.variables.values())

    def database(self):
        """The form set is precompiled, unless it is marked `parsed`."""
        if not self.formset or self._formset_line.has("parsed"):
            return build_database(self.variables.values(), None)
        for variable, _, _ in self.formset.fields.values():
            if variable.index is None:
                raise variable.line.error("a variable of precompiled forms needs index=")
        return build_database(self.variables.values(), self.formset)

    def stored_defaults(self):
        return [variable for variable in self.variables.values() if variable.in_default_store]

    def default_store(self, manufacturing):
        return build_default_store(
            [
                (v.name, v.guid, bytes(v.manufacturing if manufacturing else v.standard))
                for v in self.stored_defaults()
            ]
        )
