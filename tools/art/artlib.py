"""Shared pieces of the art generators: drawing canvases, premultiplied PNG
output, trimming, the texture packer and the sheet (property-list) writer.

Everything is drawn at SCALE texture pixels per design pixel. Drawing code
works in design pixels with cairo's usual orientation (origin top left, y
down); the sheet writer converts offsets to the engine's y-up convention.
"""

import hashlib
import math
import struct
import zlib
from xml.sax.saxutils import escape

import cairo
import numpy as np

SCALE = 2  # texture pixels per design pixel
MAX_TEXTURE = 2048
SCREEN_W, SCREEN_H = 320, 480
# Screen backgrounds are drawn for the tallest screen the game lays out around
# its centre (320 x 568): the 320 x 480 picture plus BLEED rows above and below.
TALL_H = 568
BLEED = (TALL_H - SCREEN_H) // 2

OUTLINE = (0.23, 0.16, 0.12)
FONT = "DejaVu Sans"


# ---------------------------------------------------------------- drawing


class Canvas:
    """A transparent ARGB surface of w x h design pixels, drawn at SCALE."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * SCALE, h * SCALE)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(SCALE, SCALE)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def rgba(self):
        """Premultiplied RGBA pixels as a (H, W, 4) uint8 array."""
        return surface_rgba(self.surface)


def surface_rgba(surface):
    """A cairo ARGB32 surface's premultiplied RGBA pixels as a (H, W, 4) uint8 array."""
    surface.flush()
    h, w = surface.get_height(), surface.get_width()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, surface.get_stride())
    bgra = buf[:, : w * 4].reshape(h, w, 4)
    return bgra[:, :, [2, 1, 0, 3]].copy()


def screen_canvas(h=TALL_H):
    """A full-width canvas h design pixels tall, centred on the screen centre.
    Drawing coordinates are those of the 320 x 480 screen (y 0..480); the rows
    a taller canvas adds lie at negative y above and past 480 below."""
    c = Canvas(SCREEN_W, h)
    bleed = (h - SCREEN_H) / 2
    c.ctx.translate(0, bleed)
    c.top, c.bottom = -bleed, SCREEN_H + bleed  # drawing y of the canvas's edges
    return c


def rgb(hexstr):
    hexstr = hexstr.lstrip("#")
    return tuple(int(hexstr[i : i + 2], 16) / 255.0 for i in (0, 2, 4))


def ellipse_path(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def rounded_rect_path(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def fill_stroke(ctx, fill, stroke=OUTLINE, lw=2.0):
    """Fill the current path, then outline it (stroke=None for no outline)."""
    if fill is not None:
        ctx.set_source_rgba(*fill) if len(fill) == 4 else ctx.set_source_rgb(*fill)
        if stroke is None:
            ctx.fill()
            return
        ctx.fill_preserve()
    if stroke is not None:
        ctx.set_source_rgba(*stroke) if len(stroke) == 4 else ctx.set_source_rgb(*stroke)
        ctx.set_line_width(lw)
        ctx.stroke()
    else:
        ctx.new_path()


def set_font(ctx, size, bold=True):
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def text(ctx, s, cx, cy, size, fill=(1, 1, 1), outline=OUTLINE, lw=None, align="center", bold=True, shadow=False):
    """Draws s with its ink box centred vertically on cy; align is where cx is
    on the text: "center", "left" or "right". Returns the ink width."""
    set_font(ctx, size, bold)
    xb, yb, tw, th, xa, _ = ctx.text_extents(s)
    if align == "center":
        x = cx - tw / 2 - xb
    elif align == "left":
        x = cx - xb
    else:
        x = cx - tw - xb
    # centre on the height of capitals so mixed text sits steady
    cap = ctx.text_extents("H")[3]
    y = cy + cap / 2
    lw = size * 0.16 if lw is None else lw
    if shadow:
        ctx.move_to(x + size * 0.05, y + size * 0.07)
        ctx.text_path(s)
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
        ctx.fill()
    ctx.move_to(x, y)
    ctx.text_path(s)
    if outline is not None and lw > 0:
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
    ctx.set_source_rgb(*fill)
    ctx.fill()
    return tw


def bezier_points(p0, p1, p2, p3, n):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        x = u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0]
        y = u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]
        pts.append((x, y))
    return pts


def lerp(a, b, t):
    return a + (b - a) * t


def lerp_pt(a, b, t):
    return (lerp(a[0], b[0], t), lerp(a[1], b[1], t))


# ---------------------------------------------------------------- PNG


def write_png(path, rgba):
    """Writes (H, W, 4) uint8 RGBA pixels as they are (the caller's alpha
    convention is kept: our textures are premultiplied)."""
    h, w, _ = rgba.shape
    raw = rgba.astype(np.int16)
    up = raw.copy()
    up[1:] -= raw[:-1]
    rows = (up & 0xFF).astype(np.uint8)
    data = np.concatenate([np.full((h, 1), 2, dtype=np.uint8), rows.reshape(h, w * 4)], axis=1).tobytes()

    def chunk(kind, payload):
        c = struct.pack(">I", len(payload)) + kind + payload
        return c + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(data, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def read_png(path):
    """Reads an 8-bit RGBA, non-interlaced PNG (as written above or by any
    encoder) into an (H, W, 4) uint8 array, bytes as stored."""
    with open(path, "rb") as f:
        blob = f.read()
    assert blob[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w = 8, b"", 0
    while pos < len(blob):
        (n,) = struct.unpack(">I", blob[pos : pos + 4])
        kind = blob[pos + 4 : pos + 8]
        payload = blob[pos + 8 : pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", payload)
            assert depth == 8 and ctype == 6 and interlace == 0, path
        elif kind == b"IDAT":
            idat += payload
        pos += 12 + n
    raw = np.frombuffer(zlib.decompress(idat), dtype=np.uint8).reshape(h, 1 + w * 4)
    out = np.zeros((h, w * 4), dtype=np.uint8)
    prev = np.zeros(w * 4, dtype=np.int32)
    for y in range(h):
        ftype, line = raw[y, 0], raw[y, 1:].astype(np.int32)
        if ftype == 0:
            cur = line
        elif ftype == 2:
            cur = (line + prev) & 0xFF
        else:
            cur = np.zeros(w * 4, dtype=np.int32)
            for x in range(w * 4):
                a = cur[x - 4] if x >= 4 else 0
                b = prev[x]
                c = prev[x - 4] if x >= 4 else 0
                if ftype == 1:
                    p = a
                elif ftype == 3:
                    p = (a + b) // 2
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                cur[x] = (line[x] + p) & 0xFF
        out[y] = cur
        prev = cur
    return out.reshape(h, w, 4)


# ---------------------------------------------------------------- trimming


def trim_box(rgba):
    """(x, y, w, h) of the pixels with any alpha, sized so that the trimmed
    rectangle's centre lies on a whole pixel offset from the image centre."""
    H, W = rgba.shape[:2]
    alpha = rgba[:, :, 3]
    cols = np.nonzero(alpha.any(axis=0))[0]
    rows = np.nonzero(alpha.any(axis=1))[0]
    if len(cols) == 0:
        return 0, 0, 2 - W % 2, 2 - H % 2  # an empty frame keeps a tiny rect
    x0, x1 = int(cols[0]), int(cols[-1]) + 1
    y0, y1 = int(rows[0]), int(rows[-1]) + 1
    if (x1 - x0) % 2 != W % 2:
        if x1 < W:
            x1 += 1
        else:
            x0 -= 1
    if (y1 - y0) % 2 != H % 2:
        if y1 < H:
            y1 += 1
        else:
            y0 -= 1
    return x0, y0, x1 - x0, y1 - y0


# ---------------------------------------------------------------- packing


class Skyline:
    """Bottom-left skyline packer for rectangles in a fixed bin."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.segs = [[0, 0, w]]  # x, y (top of used area), width

    def _fit(self, i, w, h):
        x = self.segs[i][0]
        if x + w > self.w:
            return None
        y, left, j = 0, w, i
        while left > 0:
            y = max(y, self.segs[j][1])
            if y + h > self.h:
                return None
            left -= self.segs[j][2]
            j += 1
            if left > 0 and j >= len(self.segs):
                return None
        return y

    def insert(self, w, h):
        best = None
        for i in range(len(self.segs)):
            y = self._fit(i, w, h)
            if y is not None:
                key = (y + h, self.segs[i][0])
                if best is None or key < best[0]:
                    best = (key, i, y)
        if best is None:
            return None
        _, i, y = best
        x = self.segs[i][0]
        new = [x, y + h, w]
        self.segs.insert(i, new)
        j = i + 1
        while j < len(self.segs):
            s = self.segs[j]
            end = new[0] + new[2]
            if s[0] >= end:
                break
            cut = end - s[0]
            if cut >= s[2]:
                self.segs.pop(j)
                continue
            s[0] += cut
            s[2] -= cut
            break
        merged = [self.segs[0]]
        for s in self.segs[1:]:
            if s[1] == merged[-1][1]:
                merged[-1][2] += s[2]
            else:
                merged.append(s)
        self.segs = merged
        return x, y


class MaxRects:
    """Maximal-rectangles packer for a fixed bin: keeps every maximal free
    rectangle and places each new rectangle by a scoring rule."""

    def __init__(self, w, h, rule="short_side"):
        self.w, self.h, self.rule = w, h, rule
        self.free = [(0, 0, w, h)]

    def _score(self, fx, fy, fw, fh, w, h):
        if self.rule == "short_side":
            return (min(fw - w, fh - h), max(fw - w, fh - h))
        if self.rule == "area":
            return (fw * fh - w * h, min(fw - w, fh - h))
        return (fy + h, fx)  # bottom-left

    def insert(self, w, h):
        best = None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                s = self._score(fx, fy, fw, fh, w, h)
                if best is None or s < best[0]:
                    best = (s, fx, fy)
        if best is None:
            return None
        _, x, y = best
        self._place(x, y, w, h)
        return x, y

    def _place(self, x, y, w, h):
        kept, added = [], []
        for f in self.free:
            fx, fy, fw, fh = f
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                kept.append(f)
                continue
            if x > fx:
                added.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                added.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                added.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                added.append((fx, y + h, fw, fy + fh - y - h))

        def inside(a, b):
            return a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]

        fresh = []
        for i, a in enumerate(added):
            if any(inside(a, b) for b in kept):
                continue
            if any(inside(a, b) and (a != b or j < i) for j, b in enumerate(added) if j != i):
                continue
            fresh.append(a)
        kept = [b for b in kept if not any(inside(b, a) for a in fresh)]
        self.free = kept + fresh


# Orders in which the packers take the rectangles, and the ways they place them.
PACK_ORDERS = {
    "height": lambda s: (-s[1], -s[0]),
    "width": lambda s: (-s[0], -s[1]),
    "area": lambda s: (-s[0] * s[1], -s[1]),
    "side": lambda s: (-max(s), -min(s)),
}
PACKERS = {
    "skyline": lambda w, h: Skyline(w, h),
    "short_side": lambda w, h: MaxRects(w, h, "short_side"),
    "area": lambda w, h: MaxRects(w, h, "area"),
    "bottom_left": lambda w, h: MaxRects(w, h, "bottom_left"),
}


def pack_into(tw, th, sizes, packer, order):
    """Places of all rectangles in a tw x th bin, or None when they do not fit."""
    bin_ = PACKERS[packer](tw, th)
    result = [None] * len(sizes)
    for i in sorted(range(len(sizes)), key=lambda i: PACK_ORDERS[order](sizes[i])):
        p = bin_.insert(*sizes[i])
        if p is None:
            return None
        result[i] = p
    return result


def pack(sizes, max_side=MAX_TEXTURE, step=16):
    """Places rectangles (w, h) in the smallest texture that holds them all,
    both sides multiples of `step` pixels (GLES2 draws such textures as long
    as they are clamped and not mipmapped, which sheets never are). Every
    width, packer and order is tried; for each the least height that fits is
    searched by halving. Returns ((TW, TH), [(x, y), ...]) or raises."""

    def up(v):
        return -(-v // step) * step

    area = sum(w * h for w, h in sizes)
    widest = max(w for w, _ in sizes)
    tallest = max(h for _, h in sizes)
    best = None
    for tw in range(up(max(64, widest)), max_side + 1, step):
        low = up(max(64, tallest, -(-area // tw)))
        for packer in PACKERS:
            for order in PACK_ORDERS:
                high = max_side if best is None else min(max_side, best[0] // tw // step * step)
                if low > high:
                    continue
                places = pack_into(tw, high, sizes, packer, order)
                if places is None:
                    continue
                lo, hi = low, high
                while lo < hi:
                    mid = (lo + hi) // (2 * step) * step
                    tried = pack_into(tw, mid, sizes, packer, order)
                    if tried is None:
                        lo = mid + step
                    else:
                        hi, places = mid, tried
                if best is None or tw * hi < best[0]:
                    best = (tw * hi, (tw, hi), places)
    if best is None:
        raise RuntimeError("frames do not fit in %dx%d" % (max_side, max_side))
    return best[1], best[2]


# ---------------------------------------------------------------- sheets


def fmt(v):
    v = float(v)
    return str(int(v)) if v == int(v) else repr(v)


def build_sheet(name, frames, out_dir, pad=1):
    """frames: dict frame name -> full-size RGBA array (source size). Trims,
    removes duplicate pictures, packs with a `pad`-pixel extruded border
    around each picture (so 2*pad pixels between neighbours) and writes
    NAME.png (premultiplied) and NAME.plist. Returns the texture size."""
    pictures = {}  # hash -> index
    pics = []  # (pixels, w, h)
    entries = {}  # frame name -> (pic index, sx, sy, w, h, W, H)
    for fname in sorted(frames):
        img = frames[fname]
        H, W = img.shape[:2]
        sx, sy, w, h = trim_box(img)
        cut = img[sy : sy + h, sx : sx + w]
        key = hashlib.sha1(cut.tobytes() + struct.pack("<II", w, h)).hexdigest()
        if key not in pictures:
            pictures[key] = len(pics)
            pics.append(cut)
        entries[fname] = (pictures[key], sx, sy, w, h, W, H)

    sizes = [(p.shape[1] + 2 * pad, p.shape[0] + 2 * pad) for p in pics]
    (tw, th), places = pack(sizes)
    tex = np.zeros((th, tw, 4), dtype=np.uint8)
    for p, (x, y) in zip(pics, places):
        h, w = p.shape[:2]
        ext = np.pad(p, ((pad, pad), (pad, pad), (0, 0)), mode="edge")
        tex[y : y + h + 2 * pad, x : x + w + 2 * pad] = ext

    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
        "    <key>frames</key>",
        "    <dict>",
    ]
    for fname in sorted(entries):
        idx, sx, sy, w, h, W, H = entries[fname]
        x, y = places[idx]
        ox = (sx + w / 2) - W / 2
        oy = H / 2 - (sy + h / 2)
        lines += [
            "        <key>%s</key>" % escape(fname),
            "        <dict>",
            "            <key>frame</key>",
            "            <string>{{%d,%d},{%d,%d}}</string>" % (x + pad, y + pad, w, h),
            "            <key>offset</key>",
            "            <string>{%s,%s}</string>" % (fmt(ox), fmt(oy)),
            "            <key>rotated</key>",
            "            <false/>",
            "            <key>sourceColorRect</key>",
            "            <string>{{%d,%d},{%d,%d}}</string>" % (sx, sy, w, h),
            "            <key>sourceSize</key>",
            "            <string>{%d,%d}</string>" % (W, H),
            "        </dict>",
        ]
    lines += [
        "    </dict>",
        "    <key>metadata</key>",
        "    <dict>",
        "        <key>format</key>",
        "        <integer>2</integer>",
        "        <key>realTextureFileName</key>",
        "        <string>%s.png</string>" % name,
        "        <key>scale</key>",
        "        <real>%d</real>" % SCALE,
        "        <key>size</key>",
        "        <string>{%d,%d}</string>" % (tw, th),
        "        <key>textureFileName</key>",
        "        <string>%s.png</string>" % name,
        "    </dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    write_png("%s/%s.png" % (out_dir, name), tex)
    with open("%s/%s.plist" % (out_dir, name), "w") as f:
        f.write("\n".join(lines))
    return tw, th, len(pics)
