"""Finds plain colours on a picture of the screen."""

from PIL import Image, ImageChops


def area_of(colour, screen):
    """Left, top, right and bottom of the pixels of one colour, or None."""
    difference = ImageChops.difference(screen, Image.new("RGB", screen.size, colour))
    differing = difference.point(lambda level: 255 if level else 0).convert("L")
    return differing.point(lambda level: 0 if level else 255).getbbox()
