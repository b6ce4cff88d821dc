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


# Buttons and icons by the screens that draw them: the title, mode select and
# how-to ("front") or the game screen's HUD, pause and result overlays ("game").
# Those both draw stay in cmm_parts1; the rest go beside their screen's other
# frames, so neither kind of screen holds the other's pictures.
FRONT_END_BUTTONS = (
    "cmm_btn_start",
    "cmm_btn_rank",
    "cmm_btn_short",
    "cmm_btn_endless",
    "cmm_icon_sound",
    "cmm_icon_howto",
)
GAME_BUTTONS = ("cmm_btn_back_w", "cmm_btn_retry_w", "cmm_btn_top_w", "cmm_btn_more_games")
# What the play screen draws from its first frame on, above the treats: the
# tail and the HUD; with them the fly and the effects, drawn between the two.
FIRST_FRAME_TOP = (
    "ps_game_cat_tail",
    "ps_game_fly",
    "ps_game_eff_fly",
    "ps_game_eff_get",
    "cmm_icon_pause",
    "game_time",
    "game_mode_",
)


def sheet_of(name):
    """Which sheet a frame goes to. The play screen draws game_parts1
    (scenery, cat, treats, the visitors standing in the window among them)
    and game_parts2 (the tail, the fly, the effects and the HUD, drawn above
    them) from its first frame on, and game_parts3 only later: the centre
    labels, the punch, the pause and result overlays with their buttons. So a
    new game needs two sheets uploaded at once, and the third follows a frame
    later. The front-end screens draw other_parts1 (backgrounds, the title's
    score board, their buttons). cmm_parts1 holds what both kinds of screen
    draw: the title button and the sharing icons."""
    if name.startswith(FIRST_FRAME_TOP):
        return "game_parts2"
    if name.startswith(GAME_BUTTONS):
        return "game_parts3"
    if name.startswith(FRONT_END_BUTTONS):
        return "other_parts1"
    if name.startswith("cmm_"):
        return "cmm_parts1"
    if name.startswith("ps_game_over"):
        return "game_parts3"
    if name.startswith("ps_game_"):
        return "game_parts1"
    if name.startswith(("game_", "result_")):
        return "game_parts3"
    return "other_parts1"


def all_frames():
    out = {}
    for group in (play_art.frames(), ui_art.frames_cmm(), ui_art.frames_hud(), ui_art.frames_screens()):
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
        print(
            "%-13s %4dx%-4d %3d frames (%3d pictures) %5.1f MiB as RGBA8"
            % (sheet, tw, th, len(sheets[sheet]), pics, tw * th * 4 / 2.0**20)
        )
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
    text = text[: start + len(SOUND_TABLE_START)] + "\n" + table + "\n" + text[end:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
