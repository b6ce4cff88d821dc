"""Composes preview pictures of the screens from the shipped sheets and fonts,
reading them the way the engine does (frame rects, trimmed offsets, anchors,
premultiplied blending, labels at half scale). For checking the art by eye.

    /usr/bin/python3 tools/art/preview.py [OUT_DIR]     (default /tmp/tobrix-preview)
"""

import os
import plistlib
import re
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from artlib import read_png, write_png  # noqa: E402

RES = os.path.join(HERE, "..", "..", "resources", "sd")
W, H = 320, 480
C = (160, 240)
K = 2  # canvas pixels per design pixel (the sheets' scale)


def nums(s):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", s)]


class Atlas:
    def __init__(self):
        self.frames = {}
        self.textures = {}
        for sheet in ("cmm_parts1", "game_parts1", "game_parts2", "game_parts3", "other_parts1"):
            with open(os.path.join(RES, sheet + ".plist"), "rb") as f:
                pl = plistlib.load(f)
            tex = read_png(os.path.join(RES, pl["metadata"]["textureFileName"])).astype(np.float32) / 255
            self.textures[sheet] = tex
            for name, fr in pl["frames"].items():
                self.frames[name] = (sheet, nums(fr["frame"]), nums(fr["sourceColorRect"]), nums(fr["sourceSize"]))
        self.fonts = {}

    def font(self, name):
        if name not in self.fonts:
            chars, common, page = {}, {}, None
            for line in open(os.path.join(RES, name + ".fnt")):
                tag, _, rest = line.partition(" ")
                f = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', rest))
                if tag == "char":
                    chars[int(f["id"])] = {k: int(v) for k, v in f.items() if v.lstrip("-").isdigit()}
                elif tag == "common":
                    common = {k: int(v) for k, v in f.items() if v.isdigit()}
                elif tag == "page":
                    page = f["file"].strip('"')
            img = read_png(os.path.join(RES, page)).astype(np.float32) / 255
            self.fonts[name] = (chars, common, img)
        return self.fonts[name]


class Screen:
    def __init__(self, atlas):
        self.a = atlas
        self.px = np.zeros((H * K, W * K, 4), dtype=np.float32)
        self.px[:, :, 3] = 1

    def blit(self, img, left, top, tint=(1, 1, 1), opacity=1.0):
        h, w = img.shape[:2]
        x0, y0 = int(round(left)), int(round(top))
        xa, ya = max(0, x0), max(0, y0)
        xb, yb = min(W * K, x0 + w), min(H * K, y0 + h)
        if xa >= xb or ya >= yb:
            return
        src = img[ya - y0 : yb - y0, xa - x0 : xb - x0].copy()
        src[:, :, :3] *= np.array(tint, dtype=np.float32)
        src *= opacity
        dst = self.px[ya:yb, xa:xb]
        dst[:] = src + dst * (1 - src[:, :, 3:4])

    def sprite(self, name, pos, anchor=(0.5, 0.5), flip=False):
        sheet, (x, y, w, h), (sx, sy, _, _), (sw, sh) = self.a.frames[name]
        img = self.a.textures[sheet][int(y) : int(y + h), int(x) : int(x + w)]
        left = K * pos[0] - anchor[0] * sw
        top = K * (H - pos[1]) - (1 - anchor[1]) * sh
        if flip:
            img = img[:, ::-1]
            sx = sw - sx - w
        self.blit(img, left + sx, top + sy)

    def label(self, font, text, pos, anchor=(0.5, 0.5), tint=(1, 1, 1), scale=0.5):
        chars, common, page = self.a.font(font)
        assert scale == 0.5, "previews draw labels at the game's scale only"
        width = sum(chars[ord(ch)]["xadvance"] for ch in text)
        lh = common["lineHeight"]
        left = K * pos[0] - anchor[0] * width * scale * K
        top = K * (H - pos[1]) - (1 - anchor[1]) * lh * scale * K
        pen = left
        for ch in text:
            g = chars[ord(ch)]
            if g["width"]:
                img = page[g["y"] : g["y"] + g["height"], g["x"] : g["x"] + g["width"]]
                self.blit(img, pen + g["xoffset"], top + g["yoffset"], tint)
            pen += g["xadvance"]

    def save(self, path):
        out = np.clip(self.px * 255 + 0.5, 0, 255).astype(np.uint8)
        out[:, :, 3] = 255
        write_png(path, out)


def rel(dx, dy):
    return (C[0] + dx, C[1] + dy)


def play(
    a,
    extra=None,
    tail="ps_game_cat_tail01.png",
    hud=True,
    face="ps_game_cat_sleep.png",
    visitors=True,
    curtain="ps_game_curtain01.png",
):
    s = Screen(a)
    s.sprite("ps_game_bg_sky.png", C)
    s.sprite("ps_game_bg_cloud01.png", (120, C[1]))
    s.sprite("ps_game_bg_cloud02.png", (260, C[1]))
    if visitors:
        s.sprite("ps_game_chicken04.png", rel(30, -10))
    s.sprite("ps_game_bg_room.png", C)
    s.sprite(curtain, C)
    if visitors:
        s.sprite("ps_game_eff_chicken.png", rel(30, -10))
    for part in (
        "ps_game_cat_body20.png",
        face,
        "ps_game_cat_mouth20.png",
        "ps_game_cat_foreleg01.png",
        "ps_game_cat_hindleg01.png",
        "ps_game_cat_ear01.png",
    ):
        s.sprite(part, C)
    if face == "ps_game_cat_awake.png":
        s.sprite("ps_game_eff_awake.png", C)
    # where nine treats come to rest after three tail sweeps (Box2D run)
    pile = [(299, 77), (213, 77), (238, 145), (242, 77), (276, 145), (215, 115), (270, 77), (297, 114), (257, 112)]
    for i, p in enumerate(sorted(pile, key=lambda q: -q[1])):
        s.sprite("ps_game_item%02d.png" % (i + 1), p)
    s.sprite(tail, C)
    if visitors:
        s.sprite("ps_game_fly01.png", (120, 300))
        s.sprite("ps_game_eff_fly.png", (125, 295), anchor=(1, 0))
        s.sprite("ps_game_item10.png", (120, 60))
        s.sprite("ps_game_eff_get.png", (150, 70))
    if hud:
        s.label("fnt_score", "27item", (C[0] + 135, H - 100), anchor=(1, 0))
        s.sprite("game_mode_short.png", (C[0] + 139, H - 52), anchor=(1, 1))
        g = (C[0] - 71, H - 84)
        s.sprite("game_time_bg.png", g)
        s.blit(s_tinted(a, "game_time.png", (192 / 255, 176 / 255, 1)), *corner(a, "game_time.png", g))
        s.sprite("game_time_border.png", g)
        s.label("fnt_total_score", "30", (g[0], g[1] + 2))
        s.sprite("cmm_icon_pause_u.png", (10, H - 60), anchor=(0, 1))
    if extra:
        extra(s)
    return s


def s_tinted(a, name, tint):
    sheet, (x, y, w, h), _, _ = a.frames[name]
    img = a.textures[sheet][int(y) : int(y + h), int(x) : int(x + w)].copy()
    img[:, :, :3] *= np.array(tint, dtype=np.float32)
    return img


def corner(a, name, pos):
    _, (x, y, w, h), (sx, sy, _, _), (sw, sh) = a.frames[name]
    return K * pos[0] - sw / 2 + sx, K * (H - pos[1]) - sh / 2 + sy


def title(a):
    s = Screen(a)
    s.sprite("top_bg.png", C)
    base = rel(0, -240)
    s.sprite("cmm_btn_rank_and_u.png", (base[0], base[1] + 62), anchor=(0.5, 0))
    s.sprite("cmm_btn_start_u.png", (base[0], base[1] + 114), anchor=(0.5, 0))
    left = rel(-150, -60)
    s.sprite("cmm_icon_sound_u.png", (left[0] + 10, left[1]), anchor=(0, 0))
    s.sprite("cmm_icon_howto_u.png", (left[0] + 62, left[1]), anchor=(0, 0))
    s.sprite("cmm_icon_sound_on.png", (left[0] + 10, left[1]), anchor=(0, 0))
    right = rel(150, -60)
    s.sprite("cmm_icon_tw_u.png", (right[0] - 10, right[1]), anchor=(1, 0))
    s.sprite("top_score.png", rel(0, 80), anchor=(0.5, 1))
    grey = (210 / 255,) * 3
    s.label("fnt_total_score", "1234item", (W - 30, C[1] + 38), anchor=(1, 0), tint=grey)
    s.label("fnt_total_score", "56item", (W - 30, C[1] + 15), anchor=(1, 0))
    s.label("fnt_total_score", "---item", (W - 30, C[1] - 8), anchor=(1, 0))
    s.label("fnt_version", "1.2.0", rel(150, 120), anchor=(1, 1))
    return s


def mode(a):
    s = Screen(a)
    s.sprite("mode_bg.png", C)
    s.sprite("cmm_btn_short_u.png", rel(0, 60), anchor=(0.5, 1))
    s.sprite("cmm_btn_endless_d.png", rel(0, -40), anchor=(0.5, 1))
    s.sprite("cmm_btn_top_u.png", rel(0, -134), anchor=(0.5, 1))
    return s


def howto(a):
    s = Screen(a)
    s.sprite("howto_bg.png", C)
    s.sprite("cmm_btn_start_u.png", (C[0], 106), anchor=(0.5, 1))
    return s


def pause_overlay(s):
    s.sprite("game_bg_black.png", C)
    s.sprite("cmm_btn_retry_w_u.png", rel(5, -228), anchor=(0, 0))
    s.sprite("cmm_btn_back_w_u.png", rel(-5, -228), anchor=(1, 0))
    h = s.a.frames["cmm_btn_back_w_u.png"][3][1] / K
    s.sprite("cmm_btn_top_d.png", rel(0, -228 + h + 12), anchor=(0.5, 0))


def result_overlay(s):
    s.sprite("game_bg_black.png", C)
    s.sprite("result_bg.png", C)
    s.sprite("result_endless.png", C)
    s.sprite("cmm_btn_top_w_u.png", rel(-5, -228), anchor=(1, 0))
    s.sprite("cmm_btn_retry_w_u.png", rel(5, -228), anchor=(0, 0))
    s.sprite("cmm_btn_more_games_u.png", rel(0, -92), anchor=(0.5, 1))
    s.sprite("cmm_icon_tw_u.png", rel(140, 175), anchor=(1, 1))
    pink = (1, 160 / 255, 193 / 255)
    s.label("fnt_score", "42item", rel(130, 72), anchor=(1, 0), tint=pink)
    s.label_small = None
    small(s, "42item", rel(130, 44), pink)
    small(s, "1234item", rel(130, 22), (245 / 255,) * 3)
    s.sprite("result_score_update.png", rel(-106, 145))
    s.sprite("result_score_sns.png", rel(140, 141), anchor=(1, 1))


def small(s, text, pos, tint):
    """A label at a quarter of the font's size (result screen best/total)."""
    chars, common, page = s.a.font("fnt_score")
    half = page[::2, ::2]
    width = sum(chars[ord(ch)]["xadvance"] for ch in text) / 2
    left = K * pos[0] - width
    top = K * (H - pos[1]) - common["lineHeight"] / 2
    pen = left
    for ch in text:
        g = chars[ord(ch)]
        if g["width"]:
            img = half[g["y"] // 2 : (g["y"] + g["height"]) // 2, g["x"] // 2 : (g["x"] + g["width"]) // 2]
            s.blit(img, pen + g["xoffset"] / 2, top + g["yoffset"] / 2, tint)
        pen += g["xadvance"] / 2


def tail_strip(a):
    """The tail cycle: out 04, in 01..07, and the rest pose, side by side."""
    names = ["ps_game_cat_tail_out%02d.png" % k for k in (2, 4)] + [
        "ps_game_cat_tail_in%02d.png" % k for k in (1, 3, 5, 7, 11, 15)
    ]
    tiles = []
    for n in names:
        s = play(a, tail=n, hud=False, visitors=False)
        crop = s.px[K * 200 : K * 480, K * 150 : K * 320]
        tiles.append(crop)
    strip = np.concatenate(tiles, axis=1)
    out = Screen(a)
    out.px = strip
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/tobrix-preview"
    os.makedirs(out, exist_ok=True)
    a = Atlas()
    shots = {
        "play": play(a),
        "play_awake": play(a, face="ps_game_cat_awake.png", visitors=False, curtain="ps_game_curtain12.png"),
        "play_over": play(a, extra=lambda s: s.sprite("ps_game_over05.png", C), visitors=False),
        "pause": play(a, extra=pause_overlay, visitors=False),
        "result": play(a, extra=result_overlay, visitors=False),
        "title": title(a),
        "mode": mode(a),
        "howto": howto(a),
        "tail": tail_strip(a),
    }
    for name, s in shots.items():
        s.save(os.path.join(out, name + ".png"))
    print("previews in", out)


if __name__ == "__main__":
    main()
