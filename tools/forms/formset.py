"""Compiles a `formset` statement to its forms package and the matching database pages."""

import struct

from . import ifr
from .database import CONTROL_IN_USE, Control, Page
from .expressions import compile_expression
from .ifr import Op
from .questions import QUESTION_KINDS, options_of, to_value
from .variables import Kind

_CONDITIONS = {
    "suppress-if": Op.SUPPRESS_IF,
    "grayout-if": Op.GRAY_OUT_IF,
    "disable-if": Op.DISABLE_IF,
}
# Keyword: opcode and control type.
_CHECKS = {"inconsistent-if": (Op.INCONSISTENT_IF, 9), "no-submit-if": (Op.NO_SUBMIT_IF, 22)}
# Flag: its bit in the question opcode and in the control record.
_QUESTION_FLAGS = {"read-only": (0x01, 0x10), "interactive": (0x04, 0x20), "reset": (0x10, 0x08)}
_QUESTION_OPTIONS = ("id", "prompt-id", "user", "refresh")
# What somebody who gave the user password may do; a control record's access attribute.
_USER_ACCESS = {"any": 0, "edit": 1, "view": 2, "hidden": 3}

_SEPARATOR = ":--:"
_TYPE_TEXT = 3
_TYPE_SUBTITLE = 8
_EXTEND_CLASS = 3
_EXTEND_SUBCLASS = 4
_OPTION_IS_BOTH_DEFAULTS = 0x30
_TICKS_PER_SECOND = 5
_FIRST_FREE_QUESTION_ID = 0x1000


def walk(statement):
    for child in statement.children:
        yield child
        yield from walk(child)


def _number_questions(line):
    ids = {}
    questions = [child for child in walk(line) if child.keyword in QUESTION_KINDS]
    for position, question in enumerate(questions):
        name = question.words[0] if question.words else ""
        question_id = question.number("id", _FIRST_FREE_QUESTION_ID + position)
        if not name.isidentifier():
            raise question.error("a question starts with its name")
        if name in ids or question_id in ids.values():
            raise question.error(f"the name or id of '{name}' is used twice")
        ids[name] = question_id
    return ids


class Formset:
    """`variant` names the `only-in` blocks that are compiled; the others are left out."""

    def __init__(self, line, variables, strings, variant=None):
        line.expect(1, ("parsed",), ("guid", "class", "subclass"))
        self.guid = line.guid()
        self.class_id = line.number("class", 0)
        self.subclass_id = line.number("subclass", 0)
        self.strings = strings
        self.question_ids = _number_questions(line)
        self.fields = {}  # Question name: (variable, offset, width).
        self._variables = variables
        self._variant = variant
        self._ifr = ifr.FormsPackage()
        self._forms = {}
        self._page = None
        self._condition = 0
        self._identity = 0
        self._add_formset(line)
        self.pages = list(self._forms.values())
        self.package = self._ifr.to_bytes()

    def destination_of(self, line):
        """The page that a `goto` opens: its own, unless it names a form."""
        form_id = line.number("form", self._page.form_id)
        if form_id not in self._forms:
            raise line.error(f"there is no form {form_id}")
        return self._forms[form_id]

    def _children(self, line):
        for child in line.children:
            if child.keyword == "only-in":
                if child.expect(1) == [self._variant]:
                    yield from self._children(child)
            elif child.keyword != "help":
                yield child

    def _help(self, line):
        texts = [child.expect(1)[0] for child in line.children if child.keyword == "help"]
        return self.strings.id_of(" ".join(texts))

    def _add_formset(self, line):
        forms = [child for child in self._children(line) if child.keyword != "owner-text"]
        for form in forms:
            self._declare_form(form)
        title = self.strings.id_of(line.words[0])
        body = self.guid + ifr.words(title, self._help(line)) + b"\1" + ifr.PLATFORM_SETUP_CLASS
        with self._ifr.scope(Op.FORM_SET, body):
            for kind, value in (_EXTEND_CLASS, self.class_id), (_EXTEND_SUBCLASS, self.subclass_id):
                self._ifr.add(Op.GUID, ifr.CLASS_EXTENSION + struct.pack("<BH", kind, value))
            self._ifr.add(Op.DEFAULTSTORE, ifr.words(self.strings.id_of("Standard"), 0))
            used = {child.options.get("at", "").partition(":")[0] for child in walk(line)}
            for variable in self._variables.values():
                if variable.name in used:
                    self._add_varstore(variable)
            for form, self._page in zip(forms, self._forms.values()):
                self._identity = 0
                with self._ifr.scope(Op.FORM, ifr.words(self._page.form_id, self._page.title)):
                    self._add_statements(form)

    def _declare_form(self, line):
        if line.keyword != "form":
            raise line.error("a formset holds only forms")
        number, title = line.expect(2)
        form_id = line.to_number(number)
        if form_id in self._forms:
            raise line.error(f"form {form_id} exists already")
        parent = 1 if self._forms else 0
        self._forms[form_id] = Page(
            form_id, self.strings.id_of(title), len(self._forms) + 1, parent
        )

    def _add_varstore(self, variable):
        store_id = ifr.words(variable.varstore_id)
        tail = ifr.words(variable.size) + variable.name.encode("ascii") + b"\0"
        if variable.kind == Kind.BUFFER:
            self._ifr.add(Op.VARSTORE, variable.guid + store_id + tail)
        elif variable.kind == Kind.EFI:
            attributes = struct.pack("<I", variable.attributes)
            self._ifr.add(Op.VARSTORE_EFI, store_id + variable.guid + attributes + tail)
        else:
            self._ifr.add(Op.VARSTORE_NAME_VALUE, store_id + variable.guid)

    def _add_statements(self, parent):
        for line in self._children(parent):
            try:
                self._add_statement(line)
            except OverflowError as error:
                raise line.error(str(error)) from None

    def _add_statement(self, line):
        if line.keyword in _CONDITIONS:
            outer = self._condition
            self._condition = outer or self._ifr.offset
            with self._ifr.scope(_CONDITIONS[line.keyword]):
                self._add_expression(line, line.words)
                self._add_statements(line)
            self._condition = outer
        elif line.keyword in _CHECKS:
            self._add_check(line)
        elif line.keyword in QUESTION_KINDS:
            self._add_question(line)
        elif line.keyword in ("subtitle", "text", "separator"):
            self._add_text(line)
        else:
            raise line.error(f"a form holds no '{line.keyword}'")

    def _add_expression(self, line, tokens):
        self._ifr.add_expression(compile_expression(line, tokens, self.question_ids))

    def _add_check(self, line):
        if not line.words:
            raise line.error("a check starts with its message")
        opcode, control_type = _CHECKS[line.keyword]
        self._page.controls.append(
            Control(control_type, condition_offset=self._ifr.offset, identity=self._identity)
        )
        with self._ifr.scope(opcode, ifr.words(self.strings.id_of(line.words[0]))):
            self._add_expression(line, line.words[1:])

    def _add_control(self, control, opcode, body, add_contents=lambda: None):
        """Every statement gets a scope, which keeps the identities of a form's controls apart."""
        control.question_offset = self._ifr.offset
        control.condition_offset = self._condition
        control.identity = self._identity
        self._page.controls.append(control)
        first_inside = self._ifr.opcode_count + 1
        with self._ifr.scope(opcode, body):
            add_contents()
        self._identity += self._ifr.opcode_count - first_inside

    def _add_text(self, line):
        prompt = _SEPARATOR if line.keyword == "separator" else None
        prompt = self.strings.id_of(prompt or line.expect(1, options=("value", "name"))[0])
        if line.keyword == "subtitle":
            body = ifr.words(prompt, 0) + b"\0"
            self._add_control(Control(_TYPE_SUBTITLE, prompt=prompt), Op.SUBTITLE, body)
            return
        value = self.strings.id_of(line.options.get("value", ""), line.options.get("name"))
        control = Control(_TYPE_TEXT, prompt=prompt, help=self._help(line))
        self._add_control(control, Op.TEXT, ifr.words(prompt, control.help, value))

    def _add_question(self, line):
        build_shape, flags, options = QUESTION_KINDS[line.keyword]
        flags = (*flags, *_QUESTION_FLAGS)
        name, prompt = line.expect(2, flags, (*options, *_QUESTION_OPTIONS))
        shape = build_shape(line, self)
        control = Control(shape.control_type, question_id=self.question_ids[name])
        control.prompt = self.strings.prompt_id(line, prompt)
        control.help = self._help(line)
        control.flags = self._control_flags(line, shape)
        control.standard_default = shape.default
        control.has_default_opcode = bool(shape.default_opcode)
        if shape.opcode == Op.ONE_OF:
            control.manufacturing_default = shape.default
        if shape.opcode == Op.REF:
            self._link(control, self.destination_of(line))

        store_id, store_info = (
            self._bind(line, shape, control) if shape.width else (0, ifr.NO_OFFSET)
        )
        header = ifr.words(control.prompt, control.help, control.question_id, store_id, store_info)
        header += bytes([sum(bit for flag, (bit, _) in _QUESTION_FLAGS.items() if line.has(flag))])
        self._add_control(
            control, shape.opcode, header + shape.fields, lambda: self._add_contents(line, shape)
        )

    @staticmethod
    def _control_flags(line, shape):
        seconds = line.number("refresh", 1 if shape.opcode in (Op.DATE, Op.TIME) else 0, 0xFF)
        return (
            CONTROL_IN_USE
            | line.choice("user", _USER_ACCESS, "any") << 1
            | sum(bit for flag, (_, bit) in _QUESTION_FLAGS.items() if line.has(flag))
            | min(seconds * _TICKS_PER_SECOND, 0xFF) << 8
        )

    def _link(self, control, destination):
        control.destination_page = destination.number
        if destination is not self._page and destination.parent:
            destination.parent = self._page.number

    def _bind(self, line, shape, control):
        """Places the value in its variable, and returns the question's varstore id and info."""
        variable_name, _, position = line.option("at").partition(":")
        if variable_name not in self._variables or not position:
            raise line.error("at= must be VARIABLE:OFFSET, or VARIABLE:NAME for a name/value store")
        variable = self._variables[variable_name]
        control.variable_index = variable.index
        if variable.kind == Kind.NAME_VALUE:
            return variable.varstore_id, self.strings.id_of(position)

        offset = line.to_number(position)
        variable.claim(line, offset, shape.width)
        self.fields[line.words[0]] = (variable, offset, shape.width)
        standard = self._stored_default(line, "optimized", shape.width) or shape.default
        manufacturing = self._stored_default(line, "manufacturing", shape.width) or standard
        variable.set_default(offset, standard, manufacturing)
        return variable.varstore_id, offset

    @staticmethod
    def _stored_default(line, name, width):
        return to_value(line, line.options[name], width) if name in line.options else b""

    def _add_contents(self, line, shape):
        self._add_options(line, shape)
        if shape.default_opcode:
            self._ifr.add(Op.DEFAULT, ifr.words(0) + shape.default_opcode)
        if line.has("switch"):
            self._ifr.add(Op.GUID, ifr.SWITCH_MARK)
        if "refresh" in line.options:
            self._ifr.add(Op.REFRESH, bytes([line.number("refresh", limit=0xFF)]))

    def _add_options(self, parent, shape):
        for line in self._children(parent):
            if line.keyword == "suppress-if" and any(options_of(line)) and shape.option_width:
                with self._ifr.scope(Op.SUPPRESS_IF):
                    self._add_expression(line, line.words)
                    self._add_options(line, shape)
            elif line.keyword == "option" and shape.option_width:
                number, text = line.expect(2)
                value = to_value(line, number, shape.option_width)
                is_default = shape.opcode == Op.ONE_OF and value == shape.default
                kind = ifr.TYPE_OF_WIDTH[shape.option_width]
                flags = kind | (_OPTION_IS_BOTH_DEFAULTS if is_default else 0)
                body = ifr.words(self.strings.id_of(text)) + bytes([flags, kind]) + value
                self._ifr.add(Op.ONE_OF_OPTION, body)
            else:
                raise line.error(f"this question holds no '{line.keyword}'")
