"""Reads the words on a picture of the screen, with Tesseract."""

import difflib
import io
import os
import re
import subprocess
from dataclasses import dataclass
from itertools import groupby

from PIL import Image, ImageChops, ImageFilter, ImageOps

ENLARGEMENT = 2
MARGIN = 8
BACKGROUND_WINDOW = 9
# Recognition slips now and then, so a text is taken when nearly all of it agrees.
LEAST_SIMILARITY = 0.88


@dataclass
class Word:
    text: str
    box: tuple  # Left, top, right, bottom.
    line: tuple


def ink_on_white(picture):
    """Whatever stands out from its surroundings turns dark, on light and dark panels alike."""
    grey = picture.convert("L")
    small = grey.reduce(2).filter(ImageFilter.MedianFilter(BACKGROUND_WINDOW))
    ink = ImageChops.difference(grey, small.resize(grey.size, Image.NEAREST))
    ink = ink.resize((grey.width * ENLARGEMENT, grey.height * ENLARGEMENT), Image.BICUBIC)
    ink = ImageOps.expand(ink, MARGIN * ENLARGEMENT)
    return ImageOps.invert(ink.point(lambda level: min(255, level * 2)))


def read_words(picture, origin=(0, 0)):
    page = io.BytesIO()
    ink_on_white(picture).save(page, "PPM")
    command = ["tesseract", "-", "-", "--psm", "11", "--dpi", "200", "-c", "tessedit_do_invert=0"]
    table = subprocess.run(
        [*command, "tsv"],
        input=page.getvalue(),
        env={**os.environ, "OMP_THREAD_LIMIT": "1"},
        capture_output=True,
        check=True,
    ).stdout.decode()
    words = []
    for row in (line.split("\t") for line in table.splitlines()[1:]):
        left, top, width, height = (int(cell) // ENLARGEMENT for cell in row[6:10])
        left, top = left + origin[0] - MARGIN, top + origin[1] - MARGIN
        if row[-1].strip():
            words.append(Word(row[-1], (left, top, left + width, top + height), tuple(row[2:5])))
    return words


def lines_of(words):
    return [" ".join(word.text for word in line) for _, line in groupby(words, lambda w: w.line)]


def letters(text):
    return re.sub(r"[\W_]", "", text.lower())


def find(words, text):
    """The middle of the run of words that is most like `text`, the topmost of equals; or None."""
    wanted = letters(text)
    best, best_rank = None, (LEAST_SIMILARITY, False)
    for first in range(len(words)):
        for last in range(first, min(len(words), first + len(text.split()) + 2)):
            run = words[first : last + 1]
            seen = " ".join(word.text for word in run)
            rank = (difflib.SequenceMatcher(None, wanted, letters(seen)).ratio(), seen == text)
            if rank > best_rank:
                best, best_rank = run, rank
    if best is None:
        return None
    left, top, right, bottom = zip(*(word.box for word in best))
    return (min(left) + max(right)) // 2, (min(top) + max(bottom)) // 2
