"""The web page's own pictures, drawn from the game's art: the app icons
(192, 512, a maskable 512, the 180 px touch icon, a 32 px favicon as PNG and
ICO), the loading screen's and the quit dialog's pictures (the title's logo
and sleeping cat, the button faces), the "turn your phone" picture, and the
web app manifest, whose colours are the art's.

    /usr/bin/python3 tools/art/web_art.py [--out DIR]    (default apps/tobrix-web/art)

Web pictures are PNGs with straight (not premultiplied) alpha, as browsers
expect; the game's textures are premultiplied (artlib.write_png keeps what it
is given, so the pixels are divided back here).
"""

import argparse
import json
import math
import os
import struct
import sys

import cairo
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import play_art as P  # noqa: E402
import ui_art as U  # noqa: E402
from artlib import (  # noqa: E402
    OUTLINE,
    Canvas,
    fill_stroke,
    rgb,
    rounded_rect_path,
    surface_rgba,
    text,
    write_png,
)

# The page's colours are the title screen's: its paper and its sky band.
PAPER = U.paper_bg.__defaults__[0]
PAPER_DOTS = U.paper_bg.__defaults__[1]
SKY_TOP, SKY_BOTTOM = rgb("8fd3f7"), rgb("d8f1fb")  # ui_art.top_bg's sunny band

APP_NAME = "tobrix: steal the treats"
SHORT_NAME = "tobrix"
DESCRIPTION = "Steal the treats from a sleeping cat by dragging them down the screen, without waking it."


def hex_colour(colour):
    return "#" + "".join("%02x" % int(round(c * 255)) for c in colour[:3])


def straight_rgba(surface):
    """A cairo ARGB32 surface as (H, W, 4) RGBA with straight alpha."""
    rgba = surface_rgba(surface).astype(np.float64)
    alpha = rgba[:, :, 3:4]
    colour = np.where(alpha > 0, rgba[:, :, :3] * 255.0 / np.maximum(alpha, 1), 0)
    return np.concatenate([np.clip(np.round(colour), 0, 255), alpha], axis=2).astype(np.uint8)


def surface_of(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def paint_scaled(ctx, source, x, y, scale):
    """Paints a surface drawn at the art's 2x with its top left at (x, y), scaled."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    ctx.set_source_surface(source, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint()
    ctx.restore()


# The sleeping cat's head and front in the play screen's frames (design pixels):
# what an icon shows of it.
ICON_CROP = (36, 178, 196, 338)  # x0, y0, x1, y1: a square round the head and paws


def icon(size, maskable=False, corner=0.22):
    """The sleeping cat's head on the title's sky and paper, with a treat and
    its Zz. A maskable icon is square to its edges and keeps everything inside
    the middle 80 % circle a launcher may cut out; the others round off."""
    surface, ctx = surface_of(size, size)
    unit = size / 100.0
    ctx.scale(unit, unit)
    if not maskable:
        rounded_rect_path(ctx, 0, 0, 100, 100, 100 * corner)
        ctx.clip()
    sky = cairo.LinearGradient(0, 0, 0, 62)
    sky.add_color_stop_rgb(0, *SKY_TOP)
    sky.add_color_stop_rgb(1, *SKY_BOTTOM)
    ctx.rectangle(0, 0, 100, 62)
    ctx.set_source(sky)
    ctx.fill()
    ctx.rectangle(0, 62, 100, 38)
    ctx.set_source_rgb(*PAPER)
    ctx.fill()
    # what shows of the cat: the whole square, or the safe circle's square
    inner = 66 if maskable else 92
    left = (100 - inner) / 2
    cat = U.game_cat_surface()  # 640 x 960, drawn at 2x
    x0, y0, x1, _ = ICON_CROP
    scale = inner / (x1 - x0) / 2
    paint_scaled(ctx, cat, left - x0 * 2 * scale, left + 6 - y0 * 2 * scale, scale)
    treat = P.treat_picture(3).surface  # kept inside the safe circle of a maskable icon
    at, treat_scale = (0.58, 0.42) if maskable else (0.64, 0.55)
    paint_scaled(ctx, treat, left + inner * at, left + inner * at, inner / 100 * treat_scale)
    for dx, dy, sz in ((0.60, 0.20, 9), (0.72, 0.10, 11), (0.84, 0.01, 13)):
        text(
            ctx, "z", left + inner * dx, left + inner * dy + 6, sz * inner / 92, fill=rgb("6f8fd8"), lw=1.8 * inner / 92
        )
    return straight_rgba(surface)


def logo_and_cat():
    """The loading screen's picture: the title's logo over its sleeping cat,
    drawn as the title screen draws them (160 x 120 design pixels, at 2x)."""
    w, h = 160, 120
    c = Canvas(w, h)
    ctx = c.ctx
    U.title_logo(ctx, w / 2, 26, 34)
    U.sleeping_cat(ctx, w / 2 - 6, 92, 0.62, U.LOW_SNORES)
    return straight_rgba(c.surface)


def button_face(colours, pressed, w=96, h=40):
    """A blank button of the game's look at 2x, for a 9-slice CSS border image."""
    c = Canvas(w, h)
    ctx = c.ctx
    U.button_base(ctx, w, h, colours, pressed)
    return straight_rgba(c.surface)


def panel(w=120, h=90):
    """The dialog's panel: the result board's cream plate with the art's outline (2x, 9-slice)."""
    c = Canvas(w, h)
    ctx = c.ctx
    rounded_rect_path(ctx, 2, 2, w - 4, h - 4, 14)
    fill_stroke(ctx, rgb("fff7e6"), lw=3)
    rounded_rect_path(ctx, 7, 7, w - 14, h - 14, 10)
    ctx.set_source_rgba(*PAPER_DOTS, 0.9)
    ctx.set_line_width(1.5)
    ctx.stroke()
    return straight_rgba(c.surface)


def phone(ctx, cx, cy, w, h, angle):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    rounded_rect_path(ctx, -w / 2, -h / 2, w, h, min(w, h) * 0.16)
    fill_stroke(ctx, rgb("5a3d2b"), lw=3)
    rounded_rect_path(ctx, -w / 2 + 5, -h / 2 + 10, w - 10, h - 20, 4)
    ctx.set_source_rgb(*SKY_BOTTOM)
    ctx.fill()
    ctx.arc(0, h / 2 - 5, 2, 0, 2 * math.pi)
    ctx.set_source_rgb(*PAPER)
    ctx.fill()
    ctx.restore()


def turn_phone():
    """A phone held sideways turning upright, the arrow between them (160 x 120 at 2x)."""
    w, h = 160, 120
    c = Canvas(w, h)
    ctx = c.ctx
    phone(ctx, 46, 62, 76, 44, 0)  # sideways: the way it is held
    phone(ctx, 124, 60, 44, 76, 0)  # upright: the way to hold it
    U.sleeping_cat(ctx, 124, 66, 0.22, ())
    # the turning arrow, from the sideways phone over to the upright one
    ctx.new_path()
    ctx.arc(86, 52, 26, math.radians(200), math.radians(330))
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(7)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*U.ORANGE[1])
    ctx.set_line_width(4)
    ctx.stroke()
    tip = (86 + 26 * math.cos(math.radians(330)), 52 + 26 * math.sin(math.radians(330)))
    ctx.move_to(tip[0] + 7, tip[1] - 4)
    ctx.line_to(tip[0] + 1, tip[1] + 8)
    ctx.line_to(tip[0] - 7, tip[1] - 2)
    ctx.close_path()
    fill_stroke(ctx, U.ORANGE[1], lw=1.8)
    return straight_rgba(c.surface)


def ico(png_bytes, size):
    """An ICO file holding one PNG picture (every current browser reads these)."""
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png_bytes), 6 + 16)
    return header + entry + png_bytes


def manifest():
    return {
        "name": APP_NAME,
        "short_name": SHORT_NAME,
        "description": DESCRIPTION,
        "lang": "en",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": hex_colour(SKY_TOP),
        "background_color": hex_colour(PAPER),
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }


PICTURES = {
    "icon-192.png": lambda: icon(192),
    "icon-512.png": lambda: icon(512),
    "icon-maskable-512.png": lambda: icon(512, maskable=True),
    "apple-touch-icon.png": lambda: icon(180, maskable=True),  # the phone rounds it itself
    "favicon-32.png": lambda: icon(32, corner=0.15),
    "loading.png": logo_and_cat,
    "turn-phone.png": turn_phone,
    "panel.png": panel,
    "button.png": lambda: button_face(U.ORANGE, False),
    "button-pressed.png": lambda: button_face(U.ORANGE, True),
    "button-blue.png": lambda: button_face(U.BLUE, False),
    "button-blue-pressed.png": lambda: button_face(U.BLUE, True),
}


def build_all(out):
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES.items():
        write_png(os.path.join(out, name), draw())
    with open(os.path.join(out, "favicon-32.png"), "rb") as f:
        favicon = f.read()
    with open(os.path.join(out, "favicon.ico"), "wb") as f:
        f.write(ico(favicon, 32))
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest(), f, indent=2, ensure_ascii=False)
        f.write("\n")
    return sorted(list(PICTURES) + ["favicon.ico", "manifest.webmanifest"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "apps", "tobrix-web", "art"))
    args = ap.parse_args()
    for name in build_all(os.path.abspath(args.out)):
        print("web art:", name)


if __name__ == "__main__":
    main()
