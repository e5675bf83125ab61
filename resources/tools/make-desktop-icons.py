#!/usr/bin/env python3
"""Draws the application's icon for the desktop's menus at the hicolor theme's
standard sizes, from the same drawing as resources/AppIcon.png:

    python3 resources/tools/make-desktop-icons.py [output-folder]

writes <size>.png (16 to 512 pixels square) into resources/desktop/icons/ or
the folder given.
"""

import importlib.util
import os
import sys

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    spec = importlib.util.spec_from_file_location("pictures", os.path.join(here, "make-pictures.py"))
    pictures = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(pictures)
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(here), "desktop", "icons")
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        pictures.app_icon(size).save(os.path.join(folder, "%d.png" % size), alpha=True)
        print("%d.png" % size)


if __name__ == "__main__":
    main()
