#!/usr/bin/python3
"""Renders an SVG drawing on black as a POST picture: a 24-bit BMP or a baseline JPEG.

render_picture.py DRAWING.svg OUT.bmp|OUT.jpg
"""

import io
import subprocess
import sys
from pathlib import Path

from PIL import Image

# No chroma subsampling: thin coloured lines would blur.
JPEG_OPTIONS = {"quality": 95, "subsampling": 0}


def main():
    drawing, output = map(Path, sys.argv[1:])
    png = subprocess.check_output(["rsvg-convert", "--background-color=black", drawing])
    options = JPEG_OPTIONS if output.suffix == ".jpg" else {}
    Image.open(io.BytesIO(png)).convert("RGB").save(output, **options)


if __name__ == "__main__":
    main()
