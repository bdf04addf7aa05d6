"""Conditions such as `Mode == 2 and not ( Low < High or Level in 1 3 )`, to reverse Polish IFR."""

import struct

from .ifr import Op, words

_COMPARISONS = {
    "==": Op.EQUAL,
    "!=": Op.NOT_EQUAL,
    "<": Op.LESS_THAN,
    "<=": Op.LESS_EQUAL,
    ">": Op.GREATER_THAN,
    ">=": Op.GREATER_EQUAL,
}
_CONSTANTS = {"true": Op.TRUE, "false": Op.FALSE}
_U64_MAX = 2**64 - 1


class _Parser:
    def __init__(self, statement, tokens, question_ids):
        self._statement = statement
        self._tokens = list(tokens)
        self._question_ids = question_ids

    def parse(self):
        operations = self._disjunction()
        if self._tokens:
            raise self._statement.error(f"unexpected '{self._tokens[0]}' in the condition")
        return operations

    def _take(self):
        if not self._tokens:
            raise self._statement.error("the condition ends too early")
        return self._tokens.pop(0)

    def _accept(self, word):
        return self._tokens[:1] == [word] and self._take()

    def _number_follows(self):
        return bool(self._tokens) and self._tokens[0][:1].isdigit()

    def _disjunction(self):
        operations = self._conjunction()
        while self._accept("or"):
            operations += self._conjunction() + [(Op.OR, b"")]
        return operations

    def _conjunction(self):
        operations = self._factor()
        while self._accept("and"):
            operations += self._factor() + [(Op.AND, b"")]
        return operations

    def _factor(self):
        if self._accept("not"):
            return self._factor() + [(Op.NOT, b"")]
        if self._accept("("):
            operations = self._disjunction()
            if not self._accept(")"):
                raise self._statement.error("a ')' is missing")
            return operations
        for word, opcode in _CONSTANTS.items():
            if self._accept(word):
                return [(opcode, b"")]
        return self._comparison()

    def _question(self):
        name = self._take()
        if name not in self._question_ids:
            raise self._statement.error(f"there is no question '{name}'")
        return self._question_ids[name]

    def _comparison(self):
        question = self._question()
        operator = self._take()
        if operator == "in":
            values = [self._statement.to_number(self._take())]
            while self._number_follows():
                values.append(self._statement.to_number(self._take()))
            return [(Op.EQ_ID_VAL_LIST, words(question, len(values), *values))]
        if operator not in _COMPARISONS:
            raise self._statement.error(f"'{operator}' is not a comparison")
        if self._number_follows():
            value = self._statement.to_number(self._take(), _U64_MAX)
            if operator in ("==", "!=") and value <= 0xFFFF:
                negation = [(Op.NOT, b"")] if operator == "!=" else []
                return [(Op.EQ_ID_VAL, words(question, value))] + negation
            right = (Op.UINT64, struct.pack("<Q", value))
        else:
            right = (Op.QUESTION_REF1, words(self._question()))
        return [(Op.QUESTION_REF1, words(question)), right, (_COMPARISONS[operator], b"")]


def compile_expression(statement, tokens, question_ids):
    """The (opcode, body) operations of the condition that `tokens` spell."""
    return _Parser(statement, tokens, question_ids).parse()
