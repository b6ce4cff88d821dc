"""Checks the shipped data in resources/sd against what the game asks for:
every frame name in exactly one sheet, sheets within 2048 x 2048 and sane
(rects inside the texture, no overlaps, offsets matching the trim), fonts
with every glyph the game prints, all sounds present as 44.1 kHz MP3, and a
shape file with every key the loader needs. Exits non-zero on a problem.

    /usr/bin/python3 tools/art/check.py [DIR]
"""

import os
import plistlib
import re
import struct
import sys

SHEETS = ("cmm_parts1", "game_parts1", "game_parts2", "game_parts3", "other_parts1")


def seq(pattern, numbers):
    return [pattern % ("%02d" % n) for n in numbers]


def frame_names():
    """Every sprite frame name the game uses."""
    names = []
    names += seq("ps_game_cat_body%s.png", range(1, 21))
    names += seq("ps_game_cat_mouth%s.png", range(1, 21))
    names += seq("ps_game_cat_preawake%s.png", range(1, 21))
    names += seq("ps_game_cat_foreleg%s.png", range(1, 11))
    names += seq("ps_game_cat_hindleg%s.png", range(1, 3))
    names += seq("ps_game_cat_ear%s.png", range(1, 6))
    names += ["ps_game_cat_sleep.png", "ps_game_cat_awake.png", "ps_game_eff_awake.png"]
    names += seq("ps_game_cat_tail%s.png", range(1, 21))
    names += seq("ps_game_cat_tail_in%s.png", range(1, 16))
    names += seq("ps_game_cat_tail_out%s.png", range(1, 5))
    names += seq("ps_game_curtain%s.png", range(1, 31))
    names += seq("ps_game_fly%s.png", range(1, 3))
    names += seq("ps_game_item%s.png", range(1, 11))
    names += seq("ps_game_over%s.png", range(1, 6))
    names += seq("ps_game_crow%s.png", range(1, 4))
    names += seq("ps_game_chicken%s.png", range(1, 5))
    names += [
        "ps_game_eff_crow.png",
        "ps_game_eff_chicken.png",
        "ps_game_eff_fly.png",
        "ps_game_eff_get.png",
        "ps_game_bg_sky.png",
        "ps_game_bg_cloud01.png",
        "ps_game_bg_cloud02.png",
        "ps_game_bg_room.png",
    ]
    names += [
        "game_mode_short.png",
        "game_mode_endless.png",
        "game_time_bg.png",
        "game_time.png",
        "game_time_border.png",
        "game_bg_black.png",
    ]
    names += ["game_control_%s.png" % s for s in ("ready", "start", "over", "finish", "timeisup", "30sec", "10sec")]
    buttons = [
        "cmm_btn_%s" % b
        for b in ("start", "rank", "rank_and", "short", "endless", "top", "more_games", "retry_w", "back_w", "top_w")
    ]
    buttons += ["cmm_icon_%s" % i for i in ("pause", "sound", "howto", "tw", "fb")]
    for b in buttons:
        names += [b + "_u.png", b + "_d.png"]
    names += ["cmm_icon_sound_on.png", "cmm_icon_sound_off.png"]
    names += [
        "top_bg.png",
        "top_score.png",
        "mode_bg.png",
        "howto_bg.png",
        "result_bg.png",
        "result_short.png",
        "result_endless.png",
        "result_score_update.png",
        "result_score_sns.png",
    ]
    return names


# Frames that are drawn on one common centre with the cat, the screen centre.
FULL_AREA_PREFIXES = (
    "ps_game_cat_",
    "ps_game_eff_awake",
    "ps_game_curtain",
    "ps_game_over",
    "ps_game_crow",
    "ps_game_chicken",
)
# Screen backgrounds, also centred there, drawn for the tallest screen (320 x 568),
# and those of them that must reach all four edges of it.
TALL_AREA_PREFIXES = ("ps_game_bg_", "top_bg", "mode_bg", "howto_bg", "result_bg", "game_bg_black")
EDGE_TO_EDGE = ("ps_game_bg_room.png", "top_bg.png", "mode_bg.png", "howto_bg.png", "game_bg_black.png")
FULL_AREA, TALL_AREA = (640, 960), (640, 1136)
# Full-area frames that must show whole on the 320 x 480 screen: nothing of
# them may touch the area's edges (where a picture running on past the screen
# would have been cut off). The tail's sweep (it follows the pusher, which
# starts past the right edge), the punch (it comes in from the left) and the
# visitors (they fly in from off stage) are left out.
INSIDE_SCREEN = re.compile(
    r"ps_game_cat_(body|mouth|preawake|sleep|awake|foreleg|hindleg|ear|tail\d)" r"|ps_game_eff_awake|ps_game_curtain"
)
# The fly reads at a glance: at least this large (design pixels).
FLY_SMALLEST = (36, 28)

SOUNDS = [
    "game_bgm",
    "cmm_click",
    "game_start",
    "game_stop",
    "game_result_score",
    "game_handclap",
    "game_get",
    "game_cat",
    "game_crow",
    "game_chicken",
    "game_fly",
    "game_tail",
    "game_punch",
]

FONTS = ["fnt_score", "fnt_total_score", "fnt_version"]
GLYPHS = "0123456789.- " + "abcdefghijklmnopqrstuvwxyz" + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

problems = []


def problem(msg):
    problems.append(msg)


def nums(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    w, h, depth, ctype = struct.unpack(">IIBB", head[16:26])
    return w, h, depth, ctype


def check_sheets(d):
    owner = {}
    for sheet in SHEETS:
        path = os.path.join(d, sheet + ".plist")
        if not os.path.exists(path):
            problem("missing %s" % path)
            continue
        with open(path, "rb") as f:
            pl = plistlib.load(f)
        meta = pl["metadata"]
        if meta.get("format") != 2:
            problem("%s: metadata format %r" % (sheet, meta.get("format")))
        if meta.get("textureFileName") != sheet + ".png":
            problem("%s: texture %r" % (sheet, meta.get("textureFileName")))
        if meta.get("scale") != 2:
            problem("%s: scale %r" % (sheet, meta.get("scale")))
        tw, th = [int(v) for v in nums(meta["size"])]
        info = png_size(os.path.join(d, sheet + ".png"))
        if info is None or info[:2] != (tw, th) or info[2:] != (8, 6):
            problem("%s.png: %r does not match size {%d,%d} RGBA8" % (sheet, info, tw, th))
        if tw > 2048 or th > 2048:
            problem("%s: texture %dx%d is over 2048" % (sheet, tw, th))
        rects = {}
        for name, fr in pl["frames"].items():
            if name in owner:
                problem("%s in both %s and %s" % (name, owner[name], sheet))
            owner[name] = sheet
            x, y, w, h = nums(fr["frame"])
            ox, oy = nums(fr["offset"])
            sx, sy, sw, sh = nums(fr["sourceColorRect"])
            W, H = nums(fr["sourceSize"])
            if fr["rotated"]:
                problem("%s: rotated frames are not expected" % name)
            if (w, h) != (sw, sh):
                problem("%s: frame and sourceColorRect sizes differ" % name)
            if x < 0 or y < 0 or x + w > tw or y + h > th:
                problem("%s: frame outside the texture" % name)
            if sx < 0 or sy < 0 or sx + sw > W or sy + sh > H:
                problem("%s: trimmed rect outside the source" % name)
            if (ox, oy) != (sx + sw / 2 - W / 2, H / 2 - (sy + sh / 2)):
                problem("%s: offset does not match the trim" % name)
            if name.startswith(FULL_AREA_PREFIXES) and (W, H) != FULL_AREA:
                problem("%s: source size %sx%s, expected the full 640x960 area" % (name, W, H))
            if name.startswith(TALL_AREA_PREFIXES) and (W, H) != TALL_AREA:
                problem("%s: source size %sx%s, expected the tall 640x1136 area" % (name, W, H))
            if INSIDE_SCREEN.match(name) and (sx < 1 or sy < 1 or sx + sw > W - 1 or sy + sh > H - 1):
                problem("%s: drawn up to the edge of the screen %s, not inside it" % (name, (sx, sy, sw, sh)))
            if name.startswith("ps_game_fly") and (sw / 2 < FLY_SMALLEST[0] or sh / 2 < FLY_SMALLEST[1]):
                problem("%s: %gx%g design pixels, smaller than %dx%d" % ((name, sw / 2, sh / 2) + FLY_SMALLEST))
            if name in EDGE_TO_EDGE and (sx, sy, sw, sh) != (0, 0) + TALL_AREA:
                problem("%s: drawn over %s, not the whole 640x1136 area" % (name, (sx, sy, sw, sh)))
            rects.setdefault((x, y, w, h), []).append(name)
        placed = sorted(rects)
        for i, a in enumerate(placed):
            for b in placed[i + 1 :]:
                if b[0] >= a[0] + a[2]:
                    continue
                if a[0] < b[0] + b[2] and b[1] < a[1] + a[3] and a[1] < b[1] + b[3]:
                    problem("%s overlaps %s" % (rects[a][0], rects[b][0]))
    for name in frame_names():
        if name not in owner:
            problem("frame %s is in no sheet" % name)
    return owner


def check_fonts(d):
    for font in FONTS:
        path = os.path.join(d, font + ".fnt")
        if not os.path.exists(path):
            problem("missing %s" % path)
            continue
        chars, page, common = {}, None, {}
        for line in open(path):
            tag, _, rest = line.partition(" ")
            fields = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', rest))
            if tag == "char":
                chars[int(fields["id"])] = fields
            elif tag == "page":
                page = fields["file"].strip('"')
            elif tag == "common":
                common = fields
        if page is None or not os.path.exists(os.path.join(d, page)):
            problem("%s: page %r missing" % (font, page))
            continue
        pw, ph = png_size(os.path.join(d, page))[:2]
        if (int(common.get("scaleW", 0)), int(common.get("scaleH", 0))) != (pw, ph):
            problem("%s: scaleW/scaleH do not match the page" % font)
        for ch in GLYPHS:
            g = chars.get(ord(ch))
            if g is None:
                problem("%s: no glyph for %r" % (font, ch))
                continue
            x, y, w, h = (int(g[k]) for k in ("x", "y", "width", "height"))
            if x + w > pw or y + h > ph or int(g["xadvance"]) <= 0:
                problem("%s: glyph %r is broken" % (font, ch))


def mp3_rate(path):
    """Sample rate of the first MPEG audio frame."""
    with open(path, "rb") as f:
        data = f.read(4096)
    i = 0
    if data[:3] == b"ID3":
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        with open(path, "rb") as f:
            f.seek(10 + size)
            data = f.read(4096)
    while i < len(data) - 4:
        if data[i] == 0xFF and (data[i + 1] & 0xE0) == 0xE0:
            version = (data[i + 1] >> 3) & 3
            rate_idx = (data[i + 2] >> 2) & 3
            rates = {3: (44100, 48000, 32000), 2: (22050, 24000, 16000), 0: (11025, 12000, 8000)}
            if version in rates and rate_idx < 3:
                return rates[version][rate_idx]
        i += 1
    return None


def check_sounds(d):
    for s in SOUNDS:
        path = os.path.join(d, s + ".mp3")
        if not os.path.exists(path):
            problem("missing %s" % path)
            continue
        if mp3_rate(path) != 44100:
            problem("%s: not a 44.1 kHz MP3" % path)
        # the music: a 60 to 90 s loop at 64 kbit/s
        limit = 768 * 1024 if s == "game_bgm" else 40 * 1024
        if os.path.getsize(path) > limit:
            problem("%s: %d bytes is too big" % (path, os.path.getsize(path)))


FIXTURE_KEYS = (
    "filter_categoryBits",
    "filter_maskBits",
    "filter_groupIndex",
    "friction",
    "density",
    "restitution",
    "isSensor",
    "fixture_type",
)


def check_shapes(d):
    path = os.path.join(d, "ps_ground.plist")
    if not os.path.exists(path):
        problem("missing %s" % path)
        return
    with open(path, "rb") as f:
        pl = plistlib.load(f)
    if pl["metadata"]["format"] != 1 or pl["metadata"]["ptm_ratio"] != 32:
        problem("ps_ground: metadata %r" % pl["metadata"])
    for body in ("ground", "tail_add"):
        b = pl["bodies"].get(body)
        if b is None or "anchorpoint" not in b or not b.get("fixtures"):
            problem("ps_ground: body %s missing or incomplete" % body)
            continue
        for fx in b["fixtures"]:
            for k in FIXTURE_KEYS:
                if k not in fx:
                    problem("ps_ground: %s fixture lacks %s" % (body, k))
            if fx.get("fixture_type") == "POLYGON":
                for poly in fx["polygons"]:
                    pts = [nums(p) for p in poly]
                    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]))
                    if len(pts) > 8 or len(pts) < 3 or area <= 0:
                        problem("ps_ground: %s polygon %r is not a CCW 3-8 gon" % (body, pts))


def main():
    d = (
        sys.argv[1]
        if len(sys.argv) > 1
        else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "sd")
    )
    check_sheets(d)
    check_fonts(d)
    check_sounds(d)
    check_shapes(d)
    for p in problems:
        print("PROBLEM:", p)
    if problems:
        sys.exit(1)
    print("resources OK: %d frames, %d fonts, %d sounds, shape file" % (len(frame_names()), len(FONTS), len(SOUNDS)))


if __name__ == "__main__":
    main()
