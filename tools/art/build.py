"""Regenerates every file of resources/sd from the sources in this folder:
the five sprite sheets, the three bitmap fonts, the sounds and the shape file.

    /usr/bin/python3 tools/art/build.py [--no-sounds] [--out DIR]
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fonts  # noqa: E402
import play_art  # noqa: E402
import shapes  # noqa: E402
import ui_art  # noqa: E402
from artlib import build_sheet  # noqa: E402


def sheet_of(name):
    """Which sheet a frame goes to. The play screen draws from game_parts1
    (scenery, cat, treats, visitors) and game_parts2 (tail, fly, effects,
    the punch); its HUD and overlays come from game_parts3, the HUD's pause
    button included: it is drawn among the HUD's frames, so the HUD costs
    one draw call besides its score font.
    The title's score board sits beside the three full-screen backgrounds in
    other_parts1, so that the title and the other front-end screens draw only
    cmm_parts1 and other_parts1."""
    if name.startswith("cmm_icon_pause"):
        return "game_parts3"  # drawn only by the HUD, among the HUD's other frames
    if name.startswith("cmm_"):
        return "cmm_parts1"
    if name.startswith(("ps_game_cat_tail", "ps_game_fly", "ps_game_eff_fly",
                        "ps_game_eff_get", "ps_game_over")):
        return "game_parts2"
    if name.startswith("ps_game_"):
        return "game_parts1"
    if name.startswith(("game_", "result_")):
        return "game_parts3"
    return "other_parts1"


def all_frames():
    out = {}
    for group in (play_art.frames(), ui_art.frames_cmm(), ui_art.frames_hud(),
                  ui_art.frames_screens()):
        for name, canvas in group.items():
            assert name not in out, name
            out[name] = canvas
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "resources", "sd"))
    ap.add_argument("--no-sounds", action="store_true")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)

    sheets = {}
    for name, canvas in all_frames().items():
        sheets.setdefault(sheet_of(name), {})[name] = canvas.rgba()
    for sheet in ("cmm_parts1", "game_parts1", "game_parts2", "game_parts3", "other_parts1"):
        tw, th, pics = build_sheet(sheet, sheets[sheet], out)
        print("%-13s %4dx%-4d %3d frames (%3d pictures) %5.1f MiB as RGBA8"
              % (sheet, tw, th, len(sheets[sheet]), pics, tw * th * 4 / 2.0 ** 20))
    for name, (w, h) in fonts.build_all(out).items():
        print("%-16s page %dx%d" % (name, w, h))
    shapes.write(os.path.join(out, "ps_ground.plist"))
    if not args.no_sounds:
        import sounds
        results = sounds.build_all(out)
        table = sounds.table(results)
        print(table)
        write_sound_table(table)
        problems = sounds.check_goals(results)
        if problems:
            sys.exit("sound mix: " + "; ".join(problems))


SOUND_TABLE_START = "<!-- sound table: written by build.py -->"
SOUND_TABLE_END = "<!-- end of sound table -->"


def write_sound_table(table):
    """Replaces the measured sound table in this folder's README."""
    path = os.path.join(HERE, "README.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start, end = text.index(SOUND_TABLE_START), text.index(SOUND_TABLE_END)
    text = text[:start + len(SOUND_TABLE_START)] + "\n" + table + "\n" + text[end:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
