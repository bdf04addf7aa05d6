"""Where things lie in the graphical setup at 1024 x 768, as boxes for reading the screen."""

TABS = (0, 96, 840, 126)
FORM = (0, 126, 840, 592)
DIALOG = (192, 168, 840, 610)
