"""Bitmap fonts in the text form of the common bitmap-font format, rendered
from DejaVu Sans Bold with a dark outline. Glyphs are white inside so that a
label's colour tints them; pages are premultiplied RGBA PNGs."""

import math

import cairo
import numpy as np

from artlib import FONT, OUTLINE, pack, write_png

CHARSET = " 0123456789.-:/+" "abcdefghijklmnopqrstuvwxyz" "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

# name -> (pixel size of the font, outline width in pixels)
FONTS = {
    "fnt_score": (64, 6),
    "fnt_total_score": (40, 4.5),
    "fnt_version": (26, 3.5),
}


def glyph_image(ch, size, outline):
    """Renders one character; returns (rgba, xoffset, top, xadvance) with
    top measured from the baseline (negative is above)."""
    probe = cairo.Context(cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 1))
    probe.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    probe.set_font_size(size)
    xb, yb, w, h, xa, _ = probe.text_extents(ch)
    pad = int(math.ceil(outline / 2 + 1))
    if w == 0 or h == 0:
        return None, 0, 0, xa
    gw, gh = int(math.ceil(w)) + 2 * pad, int(math.ceil(h)) + 2 * pad
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, gw, gh)
    ctx = cairo.Context(surf)
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    ox, oy = pad - xb, pad - yb
    ctx.move_to(ox, oy)
    ctx.text_path(ch)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(outline)
    ctx.stroke_preserve()
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    surf.flush()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(gh, surf.get_stride())
    rgba = buf[:, : gw * 4].reshape(gh, gw, 4)[:, :, [2, 1, 0, 3]].copy()
    return rgba, int(round(xb)) - pad, int(round(yb)) - pad, xa


def build_font(name, out_dir):
    size, outline = FONTS[name]
    probe = cairo.Context(cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 1))
    probe.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    probe.set_font_size(size)
    ascent, descent, _, _, _ = probe.font_extents()
    pad = int(math.ceil(outline / 2 + 1))
    base = int(math.ceil(ascent * 0.86)) + pad
    line_height = base + int(math.ceil(descent * 0.8)) + pad

    glyphs = {}
    for ch in CHARSET:
        glyphs[ch] = glyph_image(ch, size, outline)
    images = [(ch, g[0]) for ch, g in glyphs.items() if g[0] is not None]
    # Each glyph with a clear pixel round it, in the smallest page that holds them.
    (width, height), spots = pack([(img.shape[1] + 2, img.shape[0] + 2) for _, img in images])
    places = {ch: (x + 1, y + 1) for (ch, _), (x, y) in zip(images, spots)}
    page = np.zeros((height, width, 4), dtype=np.uint8)
    for ch, img in images:
        x, y = places[ch]
        page[y : y + img.shape[0], x : x + img.shape[1]] = img
    write_png("%s/%s.png" % (out_dir, name), page)

    lines = [
        'info face="DejaVu Sans Bold" size=%d bold=1 italic=0 charset="" unicode=1 '
        "stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline=%d" % (size, int(round(outline / 2))),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_height, base, width, height),
        'page id=0 file="%s.png"' % name,
        "chars count=%d" % len(CHARSET),
    ]
    extra = int(round(outline * 0.4))
    for ch in CHARSET:
        img, xoff, top, xa = glyphs[ch]
        adv = int(round(xa)) + extra
        if img is None:
            lines.append(
                "char id=%d x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 " "xadvance=%d page=0 chnl=15" % (ord(ch), adv)
            )
            continue
        x, y = places[ch]
        lines.append(
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d "
            "xadvance=%d page=0 chnl=15" % (ord(ch), x, y, img.shape[1], img.shape[0], xoff, base + top, adv)
        )
    with open("%s/%s.fnt" % (out_dir, name), "w") as f:
        f.write("\n".join(lines) + "\n")
    return width, height


def build_all(out_dir):
    return {name: build_font(name, out_dir) for name in FONTS}
