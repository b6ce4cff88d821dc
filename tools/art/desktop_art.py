"""The desktop game's icons for the freedesktop hicolor theme: the web page's
app icon (web_art.icon, the sleeping cat with a treat) at the sizes desktops
look for, written to packaging/icons/tobrix-N.png; packaging/Packaging.cmake
installs each as share/icons/hicolor/NxN/apps/<app id>.png.

    /usr/bin/python3 tools/art/desktop_art.py [--out DIR]    (default packaging/icons)
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_art  # noqa: E402
from artlib import write_png  # noqa: E402

# The hicolor sizes desktops ask for: menus and panels (16 to 48), launchers
# and software centres (64 to 512).
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def build_all(out):
    os.makedirs(out, exist_ok=True)
    names = []
    for size in SIZES:
        name = "tobrix-%d.png" % size
        # the smallest keep a smaller corner, as the favicon does, so the cat still fills them
        write_png(os.path.join(out, name), web_art.icon(size, corner=0.15 if size <= 32 else 0.22))
        names.append(name)
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "packaging", "icons"))
    args = ap.parse_args()
    for name in build_all(os.path.abspath(args.out)):
        print("desktop icon:", name)


if __name__ == "__main__":
    main()
