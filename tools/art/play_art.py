"""Frames of the play screen: sky, clouds, room, curtain, the cat's parts, the
tail, the treats, the visitors, effects and the game-over punch.

Full-screen frames are drawn on a 320 x 480 design canvas whose centre is the
screen centre, so that a sprite placed at the centre shows them where they
are drawn here. Coordinates are design pixels, y down (screen y = 480 - y).
The scenery (sky, clouds, room) is drawn on a canvas artlib.BLEED pixels taller
at the top and at the bottom (320 x 568), so that the wall and the rug also
reach the edges of a taller screen; its 480 middle rows are the 320 x 480 picture.
"""

import math

from artlib import (
    OUTLINE,
    SCALE,
    SCREEN_H,
    SCREEN_W,
    TALL_H,
    Canvas,
    bezier_points,
    ellipse_path,
    fill_stroke,
    lerp,
    lerp_pt,
    rgb,
    rounded_rect_path,
    screen_canvas,
    set_font,
    text,
)

CAT = rgb("f4a55a")
CAT_DARK = rgb("d47a36")
CREAM = rgb("fff1dc")
PINK = rgb("f49aaf")
WHITE = (1, 1, 1)

# The layout every play frame agrees on (design pixels, y down).
# The window sits low and wide so that the HUD (score, badge, pause button and
# timer, y 8..112 on the tall screen and the short one) hangs on bare wall.
WINDOW = (52, 128, 268, 226)  # x0, y0, x1, y1 of the see-through opening
ROD_Y = 117  # the curtain rod's centre line
TAIL_ROOT = (242, 272)
PLATE = (258, 368, 80, 40)  # cx, cy, rx, ry of the oval the ground's walls follow
# The platter and its mat as drawn: round the treats' oval but shifted left
# and narrower, so that both end inside the 320 px screen.
PLATTER = (244, 368, 68, 40)  # cx, cy, rx, ry of the well (the rim is 6 px wider)
MAT = (240, 374, 78, 53)
# Where the treats' pictures lie on a full plate (the oval of their centres,
# shapes.py, widened by a treat's half size): the resting tail keeps off it.
TREAT_AREA = (258, 369, 64 + 14, 33 + 14)


def full():
    return Canvas(SCREEN_W, SCREEN_H)


def screen_y(y_up):
    return SCREEN_H - y_up


# ---------------------------------------------------------------- scenery


def sky(h=TALL_H):
    c = screen_canvas(h)
    ctx = c.ctx
    x0, y0, x1, y1 = WINDOW
    x0, y0, x1, y1 = x0 - 8, y0 - 8, x1 + 8, y1 + 14
    import cairo

    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *rgb("6fbdf0"))
    g.add_color_stop_rgb(1, *rgb("d8f1fb"))
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source(g)
    ctx.fill()
    # sun
    ctx.arc(238, 142, 11, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 0.95, 0.6, 0.9)
    ctx.fill()
    # far hills and a tree
    ctx.move_to(x0, 204)
    ctx.curve_to(90, 186, 140, 192, 170, 200)
    ctx.curve_to(210, 186, 250, 189, x1, 198)
    ctx.line_to(x1, y1)
    ctx.line_to(x0, y1)
    ctx.close_path()
    ctx.set_source_rgb(*rgb("9bd38a"))
    ctx.fill()
    ctx.move_to(x0, 216)
    ctx.curve_to(120, 204, 200, 210, x1, 214)
    ctx.line_to(x1, y1)
    ctx.line_to(x0, y1)
    ctx.close_path()
    ctx.set_source_rgb(*rgb("7cc070"))
    ctx.fill()
    ctx.rectangle(207, 184, 5, 18)
    ctx.set_source_rgb(*rgb("8a5a3a"))
    ctx.fill()
    ellipse_path(ctx, 209.5, 178, 10, 12)
    ctx.set_source_rgb(*rgb("5fae5a"))
    ctx.fill()
    return c


def cloud(index, h=TALL_H):
    c = screen_canvas(h)
    ctx = c.ctx
    if index == 1:
        cx, cy, s = 160, 155, 0.8
    else:
        cx, cy, s = 160, 172, 0.6
    puffs = [(-34, 6, 18), (-12, -6, 22), (14, -2, 20), (34, 8, 15), (0, 10, 18)]
    for dx, dy, r in puffs:
        ctx.arc(cx + dx * s, cy + dy * s, r * s, 0, 2 * math.pi)
        ctx.new_sub_path()
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
    ellipse_path(ctx, cx, cy + 14 * s, 44 * s, 7 * s)
    ctx.set_source_rgba(0.85, 0.92, 0.98, 1)
    ctx.fill()
    return c


def curtain_cloth(ctx, x0, x1, top, bottom, swing, colour, fold):
    """A hanging curtain whose hem is pushed sideways by `swing` pixels."""

    def shift(y):
        t = (y - top) / (bottom - top)
        return swing * t**1.7

    steps = 24
    ctx.move_to(x0, top)
    ctx.line_to(x1, top)
    for i in range(1, steps + 1):
        y = top + (bottom - top) * i / steps
        ctx.line_to(x1 + shift(y) + 4 * (i / steps) * (1 if swing >= 0 else 0.5), y)
    n = 5
    w = (x1 - x0) + 4
    for i in range(n * 2, -1, -1):
        x = x0 + w * i / (n * 2) + shift(bottom)
        ctx.line_to(x, bottom + (3 if i % 2 else 0))
    for i in range(steps, -1, -1):
        y = top + (bottom - top) * i / steps
        ctx.line_to(x0 + shift(y), y)
    ctx.close_path()
    fill_stroke(ctx, colour)
    # folds
    ctx.set_line_width(1.5)
    ctx.set_source_rgb(*fold)
    for f in range(1, 4):
        fx = x0 + (x1 - x0) * f / 4
        ctx.move_to(fx, top + 4)
        for i in range(1, steps + 1):
            y = top + (bottom - top) * i / steps
            ctx.line_to(fx + shift(y) + 3 * math.sin(i * 0.5 + f), y)
        ctx.stroke()
    # tie-back band
    yb = top + (bottom - top) * 0.55
    ctx.rectangle(x0 + shift(yb) - 1, yb - 3, x1 - x0 + 4, 6)
    fill_stroke(ctx, rgb("f6d36b"), lw=1.5)


CURTAIN_TOP, CURTAIN_BOTTOM = ROD_Y + 3, 236
CURTAIN_COLOUR, CURTAIN_FOLD = rgb("8fcfa5"), rgb("6aae84")


def curtain(k):
    """Curtain frame k (1..30): a swing into the window and back to rest.
    Frame k and frame 31 - k show the same pose."""
    t = (k - 1) / 29.0
    swing = 30 * math.sin(math.pi * t) + 6 * math.sin(3 * math.pi * t)
    c = full()
    curtain_cloth(c.ctx, 30, 84, CURTAIN_TOP, CURTAIN_BOTTOM, round(swing, 1), CURTAIN_COLOUR, CURTAIN_FOLD)
    return c


def room(h=TALL_H, with_plate=True):
    import cairo

    c = screen_canvas(h)
    ctx = c.ctx
    top, bottom = c.top, c.bottom
    # wall with a soft stripe paper, up to the top of the tallest screen
    ctx.rectangle(0, top, SCREEN_W, 252 - top)
    ctx.set_source_rgb(*rgb("f4e4c4"))
    ctx.fill()
    for x in range(0, SCREEN_W, 20):
        ctx.rectangle(x + 6, top, 8, 252 - top)
    ctx.set_source_rgba(*rgb("ead5ae"), 0.6)
    ctx.fill()
    # the ceiling's moulding along the top edge of the tallest screen
    if top < 0:
        ctx.rectangle(0, top, SCREEN_W, 9)
        ctx.set_source_rgb(*rgb("fbf3e4"))
        ctx.fill()
        ctx.rectangle(0, top + 9, SCREEN_W, 2.5)
        ctx.set_source_rgb(*rgb("d9c29a"))
        ctx.fill()
    # a small picture on the wall beside the window, below the HUD
    rounded_rect_path(ctx, 297, 136, 20, 27, 2)
    fill_stroke(ctx, rgb("b98252"))
    ctx.rectangle(300, 139, 14, 21)
    fill_stroke(ctx, rgb("cfe8f2"), lw=1)
    ctx.arc(307, 152, 4, 0, 2 * math.pi)
    fill_stroke(ctx, CAT, lw=1)
    # window frame, then cut the opening
    x0, y0, x1, y1 = WINDOW
    rounded_rect_path(ctx, x0 - 10, y0 - 10, x1 - x0 + 20, y1 - y0 + 20, 4)
    fill_stroke(ctx, rgb("fbf7ee"))
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    # sill
    rounded_rect_path(ctx, x0 - 20, y1 + 2, x1 - x0 + 40, 12, 3)
    fill_stroke(ctx, rgb("e9dcc4"))
    ctx.rectangle(x0 - 16, y1 + 14, x1 - x0 + 32, 4)
    ctx.set_source_rgba(0, 0, 0, 0.12)
    ctx.fill()
    # rod and the right-hand curtain (the left one swings, it is its own frame)
    rounded_rect_path(ctx, 22, ROD_Y - 3, 276, 6, 3)
    fill_stroke(ctx, rgb("a8744a"), lw=1.5)
    for kx in (22, 298):
        ctx.arc(kx, ROD_Y, 5, 0, 2 * math.pi)
        fill_stroke(ctx, rgb("c98e5c"), lw=1.5)
    curtain_cloth(ctx, 236, 290, CURTAIN_TOP, CURTAIN_BOTTOM, 0, CURTAIN_COLOUR, CURTAIN_FOLD)
    # floor
    g = cairo.LinearGradient(0, 252, 0, SCREEN_H)
    g.add_color_stop_rgb(0, *rgb("c28755"))
    g.add_color_stop_rgb(1, *rgb("d9a06a"))
    ctx.rectangle(0, 252, SCREEN_W, bottom - 252)
    ctx.set_source(g)
    ctx.fill()
    ctx.set_source_rgba(*rgb("9c6439"), 0.55)
    ctx.set_line_width(1.2)
    for i in range(-8, 9):
        ctx.move_to(160 + i * 12, 252)
        ctx.line_to(160 + i * 52, SCREEN_H)
        ctx.stroke()
    for y in (290, 340, 405):
        ctx.move_to(0, y)
        ctx.line_to(SCREEN_W, y)
        ctx.stroke()
    # skirting board
    ctx.rectangle(0, 244, SCREEN_W, 10)
    fill_stroke(ctx, rgb("fbf3e4"), lw=1.5)
    # cushion the cat sleeps on
    ellipse_path(ctx, 166, 294, 140, 30)
    fill_stroke(ctx, rgb("a8404f"))
    ellipse_path(ctx, 166, 286, 138, 28)
    fill_stroke(ctx, rgb("d65c68"))
    ellipse_path(ctx, 166, 286, 120, 20)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.set_line_width(2)
    ctx.stroke()
    for tx in (28, 304):
        ctx.move_to(tx, 292)
        ctx.line_to(tx + (-8 if tx < 100 else 8), 306)
        ctx.set_source_rgb(*rgb("f6d36b"))
        ctx.set_line_width(3)
        ctx.stroke()
    if with_plate:
        plate_and_mat(ctx)
    # the rug at the bottom: a treat brought onto it is stolen
    # On a taller screen the rug goes on down, its stripes repeated at the bottom edge.
    rug_y = screen_y(40) - 4
    ctx.rectangle(0, rug_y, SCREEN_W, bottom - rug_y)
    ctx.set_source_rgb(*rgb("4d8fc4"))
    ctx.fill()
    for i, col in enumerate(("f6d36b", "ffffff", "f6d36b")):
        ctx.rectangle(0, rug_y + 8 + i * 10, SCREEN_W, 3)
        if bottom - 31 >= SCREEN_H:
            ctx.rectangle(0, bottom - 11 - i * 10, SCREEN_W, 3)
        ctx.set_source_rgba(*rgb(col), 0.8)
        ctx.fill()
    ctx.set_source_rgb(*rgb("f0e6d0"))
    ctx.set_line_width(1.5)
    for x in range(2, SCREEN_W, 6):
        ctx.move_to(x, rug_y)
        ctx.line_to(x, rug_y - 5)
        ctx.stroke()
    ctx.rectangle(0, rug_y, SCREEN_W, 2)
    ctx.set_source_rgb(*rgb("2f6a99"))
    ctx.fill()
    return c


def plate_and_mat(ctx):
    """The pile's corner: a round woven mat with a big platter on it, both
    inside the screen; every treat rests in the platter's well."""
    mx, my, mrx, mry = MAT
    ellipse_path(ctx, mx, my, mrx, mry)
    fill_stroke(ctx, rgb("e2b877"), stroke=rgb("b5864c"), lw=1.5)
    ctx.set_source_rgba(*rgb("b5864c"), 0.55)
    ctx.set_line_width(1.2)
    for k in (0.82, 0.64):
        ellipse_path(ctx, mx, my, mrx * k + 4, mry * k + 2)
        ctx.stroke()
    cx, cy, rx, ry = PLATTER
    ellipse_path(ctx, cx + 3, cy + 9, rx + 4, ry + 5)
    ctx.set_source_rgba(0, 0, 0, 0.2)
    ctx.fill()
    ellipse_path(ctx, cx, cy + 8, rx + 6, ry + 5)
    fill_stroke(ctx, rgb("c5d3e4"))
    ellipse_path(ctx, cx, cy + 4, rx + 6, ry + 5)
    fill_stroke(ctx, rgb("f4f8fc"))
    ellipse_path(ctx, cx, cy + 4, rx - 1, ry - 1)
    ctx.set_source_rgba(*rgb("6f9fd0"), 0.85)
    ctx.set_line_width(2)
    ctx.stroke()
    ellipse_path(ctx, cx, cy + 7, rx - 14, ry - 10)
    fill_stroke(ctx, rgb("e3ecf6"), stroke=rgb("b8c8da"), lw=1.5)
    ellipse_path(ctx, cx - 28, cy - 12, 16, 4, -0.2)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()


# ---------------------------------------------------------------- the cat


def outlined_shapes(ctx, shapes, fill, lw=2.0):
    """Draws several overlapping shapes as one silhouette: all outlines
    first, then all fills, so no seams show inside."""
    for s in shapes:
        s(ctx)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(lw * 2)
        ctx.stroke()
    for s in shapes:
        s(ctx)
        ctx.set_source_rgb(*fill)
        ctx.fill()


def cat_body(k):
    """Body frame k (1..20): 1 breathed out, 20 breathed in. The head is part
    of the body (it keeps still); frames go in pairs, 01 = 02, 03 = 04 ..."""
    step = (k + 1) // 2
    b = 0.5 - 0.5 * math.cos(math.pi * (step - 1) / 9)
    c = full()
    ctx = c.ctx
    rise = 3.0 * b
    shapes = [
        lambda x: ellipse_path(x, 172, 262 - rise / 2, 82 + b, 36 + rise / 2),
        lambda x: ellipse_path(x, 224, 264 - rise / 3, 38 + b * 0.6, 34 + rise / 3),
    ]
    outlined_shapes(ctx, shapes, CAT)
    # stripes on the back
    ctx.set_source_rgb(*CAT_DARK)
    ctx.set_line_width(5)
    for sx in (140, 164, 188, 212, 234):
        top = 262 - rise / 2 - (36 + rise / 2) * math.sqrt(max(0.0, 1 - ((sx - 172) / 84.0) ** 2))
        if sx > 215:
            top = min(top, 264 - rise / 3 - (34 + rise / 3) * math.sqrt(max(0.0, 1 - ((sx - 224) / 39.0) ** 2)))
        ctx.move_to(sx - 2, top + 2)
        ctx.curve_to(sx, top + 8, sx + 2, top + 12, sx, top + 17)
        ctx.stroke()
    # belly shade and chest
    ellipse_path(ctx, 178, 288, 60, 8)
    ctx.set_source_rgba(*CREAM, 0.9)
    ctx.fill()
    ellipse_path(ctx, 122, 276, 24, 16)
    ctx.set_source_rgb(*CREAM)
    ctx.fill()
    head(ctx)
    return c


HEAD = (96, 240, 43, 35)


def head(ctx):
    cx, cy, rx, ry = HEAD
    outlined_shapes(
        ctx,
        [
            lambda x: ellipse_path(x, cx, cy, rx, ry),
            lambda x: ellipse_path(x, cx - 30, cy + 10, 16, 14),
            lambda x: ellipse_path(x, cx + 30, cy + 10, 16, 14),
        ],
        CAT,
    )
    ctx.set_source_rgb(*CAT_DARK)
    ctx.set_line_width(4)
    for dx in (-10, 0, 10):
        ctx.move_to(cx + dx, cy - ry + 3)
        ctx.line_to(cx + dx * 0.8, cy - ry + 12)
        ctx.stroke()
    ctx.set_line_width(3)
    for side in (-1, 1):
        ctx.move_to(cx + side * 42, cy + 2)
        ctx.line_to(cx + side * 33, cy + 4)
        ctx.stroke()
    ellipse_path(ctx, cx - 9, cy + 15, 12, 9)
    ellipse_path(ctx, cx + 9, cy + 15, 12, 9)
    ctx.set_source_rgb(*CREAM)
    ctx.fill()
    # nose
    ctx.move_to(cx - 5, cy + 9)
    ctx.line_to(cx + 5, cy + 9)
    ctx.line_to(cx, cy + 14)
    ctx.close_path()
    fill_stroke(ctx, PINK, lw=1.5)
    # whiskers
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.2)
    for side in (-1, 1):
        for i, dy in enumerate((-3, 2, 7)):
            ctx.move_to(cx + side * 20, cy + 15 + dy * 0.5)
            ctx.line_to(cx + side * (48 + i * 2), cy + 12 + dy * 1.6)
            ctx.stroke()


EYES = ((78, 236), (114, 236))


def closed_eye(ctx, x, y):
    ctx.move_to(x - 9, y - 1)
    ctx.curve_to(x - 4, y + 5, x + 4, y + 5, x + 9, y - 1)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.6)
    ctx.stroke()


def open_eye(ctx, x, y, opening, look=0.0):
    """An eye opened by `opening` (0 closed .. 1 wide); `look` shifts the pupil."""
    if opening <= 0.05:
        closed_eye(ctx, x, y)
        return
    ry = 9 * opening
    ctx.save()
    ellipse_path(ctx, x, y, 9, ry)
    fill_stroke(ctx, rgb("fffbe6"), lw=2.2)
    ellipse_path(ctx, x, y, 9, ry)
    ctx.clip()
    ellipse_path(ctx, x + look, y + 1, 4.5, 7)
    ctx.set_source_rgb(*rgb("2a1d15"))
    ctx.fill()
    ctx.arc(x + look + 1.5, y - 2, 1.6, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.restore()
    if opening < 1:
        # heavy upper lid
        ctx.move_to(x - 10, y - ry * 0.2)
        ctx.curve_to(x - 4, y - ry - 1, x + 4, y - ry - 1, x + 10, y - ry * 0.2)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(2.6)
        ctx.stroke()


def cat_face(state, k=0):
    """The eyes, drawn over the body's head: closed, opening (preawake k) or wide."""
    c = full()
    draw_face(c.ctx, state, k)
    return c


def draw_face(ctx, state, k=0):
    if state == "sleep":
        for x, y in EYES:
            closed_eye(ctx, x, y)
    elif state == "preawake":
        # Stirring reads from the first frame: eyes already ajar and peering at
        # the plate, brows up, and a twitch mark by the head that flickers.
        opening = 0.34 + 0.3 * ((k - 1) / 19.0)
        for i, (x, y) in enumerate(EYES):
            open_eye(ctx, x, y, opening * (1.0 if i else 0.8), look=2.5)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(2.4)
        for side, (x, y) in zip((-1, 1), EYES):
            ctx.move_to(x - 7, y - 13 + 2 * side)
            ctx.curve_to(x - 2, y - 17, x + 3, y - 17, x + 8, y - 13 - 2 * side)
            ctx.stroke()
        if k % 4 in (1, 2):
            ctx.set_line_width(2.2)
            for dx, dy, ex, ey in ((146, 216, 156, 210), (149, 227, 160, 226), (146, 238, 155, 243)):
                ctx.move_to(dx, dy)
                ctx.line_to(ex, ey)
                ctx.stroke()
    else:
        for x, y in EYES:
            open_eye(ctx, x, y, 1.0)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(2.6)
        for side, (x, y) in zip((-1, 1), EYES):
            ctx.move_to(x - 9 * side, y - 15)
            ctx.line_to(x + 6 * side, y - 11)
            ctx.stroke()


def cat_mouth(k):
    b = 0.5 - 0.5 * math.cos(math.pi * (k - 1) / 19)
    c = full()
    ctx = c.ctx
    cx, cy = HEAD[0], HEAD[1] + 16
    if b > 0.35:
        ellipse_path(ctx, cx, cy + 2.5, 2.5 + 1.5 * b, 1.5 + 3.0 * (b - 0.35))
        fill_stroke(ctx, rgb("b8505e"), lw=1.4)
    ctx.move_to(cx - 7, cy)
    ctx.curve_to(cx - 5, cy + 4, cx - 1, cy + 4, cx, cy)
    ctx.curve_to(cx + 1, cy + 4, cx + 5, cy + 4, cx + 7, cy)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.6)
    ctx.stroke()
    return c


def ear_shape(ctx, base_a, tip, base_b, inner=True):
    ctx.move_to(*base_a)
    ctx.line_to(*tip)
    ctx.line_to(*base_b)
    ctx.close_path()
    ctx.set_source_rgb(*CAT)
    ctx.fill()
    ctx.move_to(*base_a)
    ctx.line_to(*tip)
    ctx.line_to(*base_b)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    if inner:
        m = lerp_pt(base_a, base_b, 0.5)
        ctx.move_to(*lerp_pt(base_a, m, 0.35))
        ctx.line_to(*lerp_pt(tip, m, 0.25))
        ctx.line_to(*lerp_pt(base_b, m, 0.35))
        ctx.close_path()
        ctx.set_source_rgb(*PINK)
        ctx.fill()


def rotate_about(p, centre, deg):
    a = math.radians(deg)
    x, y = p[0] - centre[0], p[1] - centre[1]
    return (centre[0] + x * math.cos(a) - y * math.sin(a), centre[1] + x * math.sin(a) + y * math.cos(a))


def cat_ear(k):
    """Ear frame k (1..5): the right ear flicks; 1 and 5 are at rest."""
    c = full()
    draw_ears(c.ctx, k)
    return c


def draw_ears(ctx, k=1):
    flick = {1: 0, 2: 40, 3: -14, 4: 22, 5: 0}[k]
    ear_shape(ctx, (60, 222), (64, 192), (88, 208))
    pivot = (118, 212)
    pts = [rotate_about(p, pivot, flick) for p in ((104, 208), (127, 192), (133, 222))]
    ear_shape(ctx, *pts)
    if flick:
        # motion marks round the tip, on the side it flicks from
        tip = pts[1]
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(2)
        side = -1 if flick > 0 else 1
        for i in range(2):
            ctx.arc(
                tip[0], tip[1] + 4, 9 + 5 * i, math.radians(-90 + side * 40 - 25), math.radians(-90 + side * 40 + 25)
            )
            ctx.stroke()


def paw(ctx, cx, cy, angle, rx=16, ry=9):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))
    ellipse_path(ctx, 0, 0, rx, ry)
    fill_stroke(ctx, CAT)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.4)
    for dx in (-rx * 0.55, -rx * 0.2):
        ctx.move_to(dx, ry * 0.1)
        ctx.line_to(dx, ry * 0.85)
        ctx.stroke()
    ctx.restore()


def cat_foreleg(k):
    """Foreleg frame k (1..10): the front paw twitches twice; 1 and 10 rest."""
    lift = (0, 0.5, 1.0, 0.6, 0.2, 0.8, 0.45, 0.15, 0.0, 0.0)[k - 1]
    c = full()
    ctx = c.ctx
    # the arm reaching from the chest to the paw
    ctx.move_to(136, 270)
    ctx.curve_to(128, 286, 116, 290, 104, 288)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(16)
    ctx.stroke()
    ctx.move_to(136, 270)
    ctx.curve_to(128, 286, 116, 290, 104, 288)
    ctx.set_source_rgb(*CAT)
    ctx.set_line_width(12)
    ctx.stroke()
    paw(ctx, 104, 287, 0)
    paw(ctx, 70 + 2 * lift, 284 - 5 * lift, -25 * lift)
    return c


def cat_hindleg(k):
    c = full()
    ctx = c.ctx
    if k == 1:
        paw(ctx, 214, 294, 0, 20, 9)
    else:
        paw(ctx, 218, 295, 6, 22, 8)
    return c


def cat_awake_effect():
    c = full()
    ctx = c.ctx
    red = rgb("ff5a3c")

    def bang(x, y, deg, size):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(math.radians(deg))
        ctx.move_to(-size * 0.22, -size)
        ctx.line_to(size * 0.22, -size)
        ctx.line_to(size * 0.1, size * 0.25)
        ctx.line_to(-size * 0.1, size * 0.25)
        ctx.close_path()
        fill_stroke(ctx, red)
        ctx.arc(0, size * 0.62, size * 0.17, 0, 2 * math.pi)
        fill_stroke(ctx, red)
        ctx.restore()

    # both marks on the left, clear of a visitor standing in the window
    bang(24, 204, -24, 17)
    bang(54, 182, -8, 22)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3)
    for deg in (-150, -120, -60, -30):
        a = math.radians(deg)
        cx, cy = 96, 232
        ctx.move_to(cx + math.cos(a) * 62, cy + math.sin(a) * 56)
        ctx.line_to(cx + math.cos(a) * 76, cy + math.sin(a) * 70)
        ctx.stroke()
    return c


# ---------------------------------------------------------------- the tail


def pusher_line(t):
    """The tail pusher's working edge at sweep progress t (0..1), in design
    y-down coordinates: (near end, far end). Matches the "tail_add" shape and
    the sweep from (328, cy - 138) at -80 degrees to (246, cy - 126) at -3."""
    px, py = lerp(328, 246, t), lerp(102, 114, t)
    a = math.radians(lerp(80, 3, t))

    def world(lx, ly):
        return (px + lx * math.cos(a) - ly * math.sin(a), screen_y(py + lx * math.sin(a) + ly * math.cos(a)))

    return world(25, 10), world(25, -60)


def tail_pose_rest(sway=0.0):
    """The tail at rest curls up beside the cat's hip, above the plate, so
    that every treat on it stays in sight."""
    return (TAIL_ROOT, (292 + sway, 286), (314 + sway * 2, 250), (294 + sway * 4, 226 - sway * 2))


def tail_pose_sweep(t):
    near, far = pusher_line(t)
    d = (near[0] - far[0], near[1] - far[1])
    c1 = (TAIL_ROOT[0] + 44, TAIL_ROOT[1] - 4)
    return (TAIL_ROOT, c1, (near[0] + d[0] * 0.4, near[1] + d[1] * 0.4), far)


def lerp_pose(a, b, t):
    return tuple(lerp_pt(p, q, t) for p, q in zip(a, b))


def ease(t):
    return 0.5 - 0.5 * math.cos(math.pi * t)


def draw_tail(pose):
    c = full()
    ctx = c.ctx
    root, c1, c2, tip = pose
    pts = bezier_points(root, c1, c2, tip, 60)
    # a little curl at the tip
    d = (tip[0] - pts[-3][0], tip[1] - pts[-3][1])
    n = math.hypot(*d) or 1
    d = (d[0] / n, d[1] / n)
    side = (d[1], -d[0]) if d[0] >= 0 else (-d[1], d[0])
    for i in range(1, 6):
        a = i / 5
        pts.append((tip[0] + d[0] * 7 * a + side[0] * 5 * a * a, tip[1] + d[1] * 7 * a + side[1] * 5 * a * a))
    n = len(pts)
    widths = [lerp(15, 9, (i / (n - 1)) ** 1.2) for i in range(n)]
    start = 5  # the first points melt into the hip: no outline there
    for i in range(start, n - 1):
        ctx.move_to(*pts[i])
        ctx.line_to(*pts[i + 1])
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(widths[i] + 4)
        ctx.stroke()
    length = 0.0
    for i in range(n - 1):
        seg = math.hypot(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1])
        length += seg
        ctx.move_to(*pts[i])
        ctx.line_to(*pts[i + 1])
        if i > n - 9:
            col = CAT_DARK
        elif length > 18 and (length % 17) < 6:
            col = CAT_DARK
        else:
            col = CAT
        ctx.set_source_rgb(*col)
        ctx.set_line_width(widths[i])
        ctx.stroke()
    return c


def tail_wait(k):
    s = math.sin(math.pi * (k - 1) / 19.0)
    return draw_tail(tail_pose_rest(sway=s))


def tail_out(k):
    t = ease(k / 4.0)
    return draw_tail(lerp_pose(tail_pose_rest(), tail_pose_sweep(0.0), t))


def tail_in(k):
    if k <= 7:
        return draw_tail(tail_pose_sweep((k - 1) / 6.0))
    t = ease((k - 7) / 8.0)
    return draw_tail(lerp_pose(tail_pose_sweep(1.0), tail_pose_rest(), t))


# ---------------------------------------------------------------- treats

TREAT_BOX = 44  # each treat is drawn in a 44 x 44 box
TREAT_PAD = 7  # room round it for its shadow
TREAT_SHADOW = (2.0, 5.0, 0.45)  # the shadow's offset (design px, y down) and opacity


def treat_canvas():
    c = Canvas(TREAT_BOX, TREAT_BOX)
    return c, c.ctx


def treat_picture(k):
    """Treat k alone, in its 44 x 44 box, without a shadow."""
    picture, ctx = treat_canvas()
    TREATS[k - 1](ctx)
    return picture


def treat(k):
    """A treat with a soft shadow below it, as if a little above the plate: a
    dragged treat, drawn larger as it nears the rug, lifts off its shadow."""
    picture = treat_picture(k)
    size = TREAT_BOX + 2 * TREAT_PAD
    c = Canvas(size, size)
    dx, dy, alpha = TREAT_SHADOW
    c.ctx.save()
    c.ctx.identity_matrix()
    for spread, share in ((0.0, 0.5), (0.8, 0.3), (1.6, 0.2)):  # soft edges, three layers
        for ox, oy in ((-spread, 0), (spread, 0), (0, -spread), (0, spread)):
            c.ctx.set_source_rgba(0.2, 0.1, 0.05, alpha * share / 4)
            c.ctx.mask_surface(picture.surface, (TREAT_PAD + dx + ox) * SCALE, (TREAT_PAD + dy + oy) * SCALE)
    c.ctx.set_source_surface(picture.surface, TREAT_PAD * SCALE, TREAT_PAD * SCALE)
    c.ctx.paint()
    c.ctx.restore()
    return c


def t_fish(ctx):
    ctx.move_to(6, 22)
    ctx.curve_to(12, 8, 30, 8, 34, 22)
    ctx.curve_to(30, 36, 12, 36, 6, 22)
    ctx.close_path()
    fill_stroke(ctx, rgb("8fb6d8"))
    ctx.move_to(33, 22)
    ctx.line_to(42, 13)
    ctx.line_to(41, 31)
    ctx.close_path()
    fill_stroke(ctx, rgb("6f98c0"))
    ctx.arc(13, 19, 2.6, 0, 2 * math.pi)
    fill_stroke(ctx, WHITE, lw=1.2)
    ctx.move_to(20, 14)
    ctx.curve_to(23, 20, 23, 24, 20, 30)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.move_to(10, 27)
    ctx.curve_to(18, 30, 26, 30, 32, 25)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.set_line_width(2)
    ctx.stroke()


def t_sausage(ctx):
    ctx.save()
    ctx.translate(22, 22)
    ctx.rotate(-0.5)
    rounded_rect_path(ctx, -19, -8, 38, 16, 8)
    fill_stroke(ctx, rgb("d9534f"))
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.set_line_width(2)
    ctx.move_to(-12, -3)
    ctx.line_to(10, -3)
    ctx.stroke()
    for x in (-8, 0, 8):
        ctx.move_to(x - 2, 2)
        ctx.line_to(x + 2, 6)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(1.2)
        ctx.stroke()
    ctx.restore()


def t_shrimp(ctx):
    for i in range(5):
        a = math.radians(200 - i * 38)
        x, y = 22 + 11 * math.cos(a), 24 - 11 * math.sin(a)
        ctx.arc(x, y, 8 - i * 0.7, 0, 2 * math.pi)
        fill_stroke(ctx, rgb("f38b5a"), lw=1.8)
    ctx.move_to(31, 31)
    ctx.line_to(40, 38)
    ctx.line_to(36, 28)
    ctx.close_path()
    fill_stroke(ctx, rgb("e0603a"), lw=1.8)
    ctx.arc(12, 18, 1.8, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.move_to(10, 15)
    ctx.curve_to(4, 8, 8, 4, 2, 2)
    ctx.set_line_width(1.2)
    ctx.stroke()


def t_cheese(ctx):
    ctx.move_to(4, 30)
    ctx.line_to(40, 30)
    ctx.line_to(40, 16)
    ctx.line_to(10, 8)
    ctx.close_path()
    fill_stroke(ctx, rgb("f9d64a"))
    for x, y, r in ((30, 24, 3), (18, 24, 2.2), (34, 19, 1.6), (14, 16, 1.8)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        fill_stroke(ctx, rgb("e0b52c"), lw=1)
    ctx.rectangle(4, 30, 36, 5)
    fill_stroke(ctx, rgb("e8be30"))


def t_dumpling(ctx):
    ctx.move_to(4, 28)
    ctx.curve_to(6, 6, 38, 6, 40, 28)
    ctx.curve_to(30, 34, 14, 34, 4, 28)
    ctx.close_path()
    fill_stroke(ctx, rgb("f7ecd2"))
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.3)
    for x in (12, 18, 24, 30):
        ctx.move_to(x, 12)
        ctx.curve_to(x + 1, 15, x + 1, 18, x - 1, 21)
        ctx.stroke()
    ctx.move_to(8, 29)
    ctx.curve_to(16, 33, 28, 33, 36, 29)
    ctx.set_source_rgb(*rgb("d99a4e"))
    ctx.set_line_width(3)
    ctx.stroke()


def t_riceball(ctx):
    ctx.move_to(22, 4)
    ctx.curve_to(30, 4, 42, 28, 38, 34)
    ctx.curve_to(34, 40, 10, 40, 6, 34)
    ctx.curve_to(2, 28, 14, 4, 22, 4)
    ctx.close_path()
    fill_stroke(ctx, WHITE)
    rounded_rect_path(ctx, 14, 24, 16, 15, 2)
    fill_stroke(ctx, rgb("2f4a3a"), lw=1.5)
    ctx.arc(22, 17, 3, 0, 2 * math.pi)
    fill_stroke(ctx, rgb("e8546b"), lw=1)


def t_drumstick(ctx):
    ctx.move_to(34, 34)
    ctx.line_to(40, 40)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(9)
    ctx.stroke()
    ctx.move_to(34, 34)
    ctx.line_to(40, 40)
    ctx.set_source_rgb(1, 0.98, 0.92)
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.arc(41, 37, 3, 0, 2 * math.pi)
    ctx.arc(37, 41, 3, 0, 2 * math.pi)
    fill_stroke(ctx, (1, 0.98, 0.92), lw=1.2)
    ellipse_path(ctx, 19, 19, 16, 13, math.radians(45))
    fill_stroke(ctx, rgb("c8742e"))
    ellipse_path(ctx, 15, 15, 7, 4, math.radians(45))
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def t_sushi(ctx):
    rounded_rect_path(ctx, 5, 20, 34, 16, 7)
    fill_stroke(ctx, WHITE)
    ctx.move_to(3, 22)
    ctx.curve_to(8, 8, 36, 8, 41, 22)
    ctx.curve_to(30, 26, 14, 26, 3, 22)
    ctx.close_path()
    fill_stroke(ctx, rgb("f58a6a"))
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.set_line_width(1.5)
    for x in (14, 22, 30):
        ctx.move_to(x - 3, 14)
        ctx.line_to(x + 2, 21)
        ctx.stroke()
    ctx.rectangle(19, 12, 6, 24)
    fill_stroke(ctx, rgb("2f4a3a"), lw=1.2)


def t_fishcake(ctx):
    ctx.arc(22, 22, 17, 0, 2 * math.pi)
    fill_stroke(ctx, WHITE)
    ctx.set_source_rgb(*rgb("f06a8a"))
    ctx.set_line_width(3)
    pts = []
    for i in range(60):
        a = i * 0.22
        r = 1 + i * 0.21
        pts.append((22 + r * math.cos(a), 22 + r * math.sin(a)))
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.stroke()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.2)
    for i in range(12):
        a = i * math.pi / 6
        ctx.move_to(22 + 17 * math.cos(a), 22 + 17 * math.sin(a))
        ctx.line_to(22 + 20 * math.cos(a + 0.1), 22 + 20 * math.sin(a + 0.1))
        ctx.stroke()


def t_tuna(ctx):
    ellipse_path(ctx, 22, 30, 18, 8)
    fill_stroke(ctx, rgb("9aa7b4"))
    ctx.rectangle(4, 18, 36, 12)
    ctx.set_source_rgb(*rgb("9aa7b4"))
    ctx.fill()
    ctx.move_to(4, 18)
    ctx.line_to(4, 30)
    ctx.move_to(40, 18)
    ctx.line_to(40, 30)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.rectangle(4, 21, 36, 7)
    ctx.set_source_rgb(*rgb("3b7bbf"))
    ctx.fill()
    ellipse_path(ctx, 22, 18, 18, 8)
    fill_stroke(ctx, rgb("e7a35f"))
    ellipse_path(ctx, 22, 18, 13, 5)
    ctx.set_source_rgb(*rgb("f3c48d"))
    ctx.fill()
    ctx.move_to(14, 17)
    ctx.line_to(28, 20)
    ctx.set_source_rgb(*rgb("c7813f"))
    ctx.set_line_width(1.2)
    ctx.stroke()


TREATS = [t_fish, t_sausage, t_shrimp, t_cheese, t_dumpling, t_riceball, t_drumstick, t_sushi, t_fishcake, t_tuna]
TREAT_NAMES = [
    "fish",
    "sausage",
    "shrimp",
    "cheese",
    "dumpling",
    "rice ball",
    "drumstick",
    "sushi",
    "fish cake",
    "tuna can",
]


# ---------------------------------------------------------------- visitors

BIRD_X, BIRD_FEET = 160, 222


def crow(k):
    c = full()
    ctx = c.ctx
    x, y = BIRD_X, BIRD_FEET
    black, grey = rgb("2d2d3c"), rgb("4a4a5e")
    # tail, body, wing
    ctx.move_to(x - 10, y - 20)
    ctx.line_to(x - 34, y - 4)
    ctx.line_to(x - 28, y - 30)
    ctx.close_path()
    fill_stroke(ctx, black)
    ellipse_path(ctx, x, y - 34, 22, 26)
    fill_stroke(ctx, black)
    ellipse_path(ctx, x - 6, y - 32, 14, 18, -0.3)
    fill_stroke(ctx, grey, lw=1.5)
    hx, hy = x + 4, y - 66
    if k == 3:
        hy -= 4
    ctx.arc(hx, hy, 15, 0, 2 * math.pi)
    fill_stroke(ctx, black)
    face = -1 if k == 2 else 1
    bx = hx + face * 12
    beak = rgb("c9c2a8")
    if k == 3:
        ctx.move_to(bx, hy - 4)
        ctx.line_to(bx + face * 22, hy - 12)
        ctx.line_to(bx, hy)
        ctx.close_path()
        fill_stroke(ctx, beak, lw=1.5)
        ctx.move_to(bx, hy + 2)
        ctx.line_to(bx + face * 18, hy + 10)
        ctx.line_to(bx, hy + 6)
        ctx.close_path()
        fill_stroke(ctx, beak, lw=1.5)
    else:
        ctx.move_to(bx, hy - 4)
        ctx.line_to(bx + face * 20, hy + 2)
        ctx.line_to(bx, hy + 6)
        ctx.close_path()
        fill_stroke(ctx, beak, lw=1.5)
    ctx.arc(hx + face * 5, hy - 3, 3.2, 0, 2 * math.pi)
    fill_stroke(ctx, WHITE, lw=1)
    ctx.arc(hx + face * 6, hy - 3, 1.5, 0, 2 * math.pi)
    ctx.set_source_rgb(0, 0, 0)
    ctx.fill()
    return c


def chicken(k):
    c = full()
    ctx = c.ctx
    x, y = BIRD_X, BIRD_FEET
    white = rgb("fbfaf2")
    red, yellow = rgb("e5433b"), rgb("f6c03a")
    # tail feathers
    for i, a in enumerate((-0.5, -0.2, 0.1)):
        ellipse_path(ctx, x - 28, y - 44 + i * 6, 12, 6, a - 0.8)
        fill_stroke(ctx, white, lw=1.8)
    ellipse_path(ctx, x, y - 28, 28, 24)
    fill_stroke(ctx, white)
    # head position per frame: upright, dipping, pecking, calling
    hx, hy = {1: (x + 18, y - 58), 2: (x + 24, y - 46), 3: (x + 28, y - 32), 4: (x + 16, y - 64)}[k]
    ctx.move_to(x + 10, y - 40)
    ctx.line_to(hx, hy)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(16)
    ctx.stroke()
    ctx.move_to(x + 10, y - 40)
    ctx.line_to(hx, hy)
    ctx.set_source_rgb(*white)
    ctx.set_line_width(12)
    ctx.stroke()
    # comb
    for dx, r in ((-6, 5), (0, 6), (6, 5)):
        ctx.arc(hx + dx, hy - 12, r, 0, 2 * math.pi)
        fill_stroke(ctx, red, lw=1.5)
    ctx.arc(hx, hy, 12, 0, 2 * math.pi)
    fill_stroke(ctx, white)
    if k == 4:
        ctx.move_to(hx + 10, hy - 3)
        ctx.line_to(hx + 22, hy - 9)
        ctx.line_to(hx + 11, hy)
        ctx.close_path()
        fill_stroke(ctx, yellow, lw=1.5)
        ctx.move_to(hx + 10, hy + 2)
        ctx.line_to(hx + 20, hy + 8)
        ctx.line_to(hx + 10, hy + 5)
        ctx.close_path()
        fill_stroke(ctx, yellow, lw=1.5)
    else:
        ctx.move_to(hx + 10, hy - 3)
        ctx.line_to(hx + 20, hy + 1)
        ctx.line_to(hx + 10, hy + 4)
        ctx.close_path()
        fill_stroke(ctx, yellow, lw=1.5)
    ellipse_path(ctx, hx + 8, hy + 9, 3, 5)
    fill_stroke(ctx, red, lw=1.2)
    ctx.arc(hx + 4, hy - 3, 2, 0, 2 * math.pi)
    ctx.set_source_rgb(0, 0, 0)
    ctx.fill()
    # wing, raised when it calls
    if k == 4:
        ellipse_path(ctx, x - 6, y - 44, 20, 10, -0.7)
    else:
        ellipse_path(ctx, x - 4, y - 28, 18, 11, -0.2)
    fill_stroke(ctx, rgb("ecebdf"), lw=1.8)
    return c


def shout(text_s, cx, cy, angle, fill):
    c = full()
    ctx = c.ctx
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle))
    n = 14
    ctx.move_to(34, 0)
    for i in range(1, 2 * n):
        a = math.pi * i / n
        r = (34, 18)[i % 2]
        ctx.line_to(r * math.cos(a) * 1.25, r * math.sin(a) * 0.8)
    ctx.close_path()
    fill_stroke(ctx, rgb("fffbe0"))
    text(ctx, text_s, 0, 0, 13, fill=fill)
    ctx.restore()
    return c


FLY_SCALE = 1.5  # the fly drawn larger than life, so that it reads at a glance
FLY_HALO = 2.2  # width of the light rim round its outline, in the fly's own units


def fly_shapes(ctx, k, halo):
    """The fly's body, head and wings (k 1: wings up, 2: down) in a 28 x 24
    box; with `halo` only their rim, in white, wider than the dark outline,
    so the fly stands out on the dark wall and the light sky alike."""
    wing = (0.85, 0.95, 1.0, 0.85)
    body = rgb("3a3a48")

    def shape(fill, lw):
        if halo:
            ctx.set_source_rgb(*WHITE)
            ctx.set_line_width(lw + 2 * FLY_HALO)
            ctx.stroke_preserve()
            ctx.fill()
        else:
            fill_stroke(ctx, fill, lw=lw)

    if k == 1:
        ellipse_path(ctx, 15, 6, 6, 8, -0.4)
        shape(wing, 1.2)
        ellipse_path(ctx, 19, 7, 5, 7, 0.3)
        shape(wing, 1.2)
    ellipse_path(ctx, 15, 14, 8, 5)
    shape(body, 1.4)
    ctx.arc(7, 13, 4.5, 0, 2 * math.pi)
    shape(body, 1.4)
    if k == 2:
        ellipse_path(ctx, 19, 16, 8, 4, 0.25)
        shape(wing, 1.2)
    for dx in (10, 14, 18):
        ctx.move_to(dx, 18)
        ctx.line_to(dx - 2, 22)
        ctx.set_source_rgb(*(WHITE if halo else OUTLINE))
        ctx.set_line_width(1 + (2 * FLY_HALO if halo else 0))
        ctx.stroke()
    if not halo:
        ctx.arc(5.5, 11.5, 2, 0, 2 * math.pi)
        ctx.set_source_rgb(*rgb("e04a3a"))
        ctx.fill()
        ellipse_path(ctx, 14, 12, 3, 1.4, -0.2)  # a glint on its back
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.fill()


def fly(k):
    pad = FLY_HALO + 1
    c = Canvas(int(math.ceil((28 + 2 * pad) * FLY_SCALE)), int(math.ceil((24 + 2 * pad) * FLY_SCALE)))
    ctx = c.ctx
    ctx.scale(FLY_SCALE, FLY_SCALE)
    ctx.translate(pad, pad)
    fly_shapes(ctx, k, halo=True)
    fly_shapes(ctx, k, halo=False)
    return c


def fly_effect():
    """Buzz lines up and to the left of the frame's bottom-right corner, which
    sits just below and right of the fly's centre: clear of the larger fly."""
    c = Canvas(64, 50)
    ctx = c.ctx
    for colour, lw in ((WHITE, 4.4), (OUTLINE, 2.0)):
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(lw)
        for x, y in ((22, 22), (12, 12), (28, 6)):
            ctx.move_to(x - 10, y)
            for j in range(6):
                ctx.line_to(x - 10 + j * 4, y + (2.5 if j % 2 else -2.5))
            ctx.stroke()
    return c


def get_effect():
    """The capture burst: a glow, a two-tone star, sparkles and "+1"."""
    import cairo

    size = 92
    c = Canvas(size, size)
    ctx = c.ctx
    m = size / 2
    glow = cairo.RadialGradient(m, m, 4, m, m, m)
    glow.add_color_stop_rgba(0, 1, 1, 0.85, 0.95)
    glow.add_color_stop_rgba(0.45, 1, 0.9, 0.35, 0.55)
    glow.add_color_stop_rgba(1, 1, 0.8, 0.2, 0)
    ctx.arc(m, m, m, 0, 2 * math.pi)
    ctx.set_source(glow)
    ctx.fill()

    def star(points, outer, inner, turn=0.0):
        ctx.move_to(m + outer * math.cos(turn - math.pi / 2), m + outer * math.sin(turn - math.pi / 2))
        for i in range(1, 2 * points):
            a = turn - math.pi / 2 + math.pi * i / points
            r = (outer, inner)[i % 2]
            ctx.line_to(m + r * math.cos(a), m + r * math.sin(a))
        ctx.close_path()

    star(10, 40, 22)
    fill_stroke(ctx, rgb("ffd23a"), lw=2.2)
    star(10, 27, 17, math.pi / 10)
    ctx.set_source_rgb(*rgb("fff7b8"))
    ctx.fill()
    for sx, sy, r in ((12, 16, 5), (80, 20, 4), (78, 76, 5), (14, 72, 3.5)):
        ctx.move_to(sx, sy - r)
        ctx.curve_to(sx, sy, sx, sy, sx + r, sy)
        ctx.curve_to(sx, sy, sx, sy, sx, sy + r)
        ctx.curve_to(sx, sy, sx, sy, sx - r, sy)
        ctx.curve_to(sx, sy, sx, sy, sx, sy - r)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    text(ctx, "+1", m, m + 1, 24, fill=rgb("ff5a2c"), lw=4)
    return c


# ---------------------------------------------------------------- game over

# The punch comes from one shoulder past the screen's left edge (the arm
# leaves the frame there, above the bottom of even the short screen): the paw
# grows along the same line from frame to frame as it comes at the player.
PUNCH_ROOT = (-110, 430)
PUNCH_FRAMES = {
    1: (84, 293, 30),
    2: (111, 274, 58),
    3: (138, 255, 92),
    4: (160, 240, 128),
    5: (160, 240, 122),
}  # paw centre x, y and radius


def punch_arm(ctx, cx, cy, r):
    """The cat's foreleg from PUNCH_ROOT to the paw at (cx, cy): outlined,
    tabby-striped, wider at the paw, which is nearer."""
    rx, ry = PUNCH_ROOT
    dx, dy = rx - cx, ry - cy
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    near, far = r * 0.62, r * 0.42
    lw = max(2.0, r * 0.05)

    def arm_path():
        ctx.move_to(cx + nx * near, cy + ny * near)
        ctx.line_to(rx + nx * far, ry + ny * far)
        ctx.line_to(rx - nx * far, ry - ny * far)
        ctx.line_to(cx - nx * near, cy - ny * near)
        ctx.close_path()

    arm_path()
    fill_stroke(ctx, CAT, lw=lw)
    ctx.save()
    arm_path()
    ctx.clip()
    ctx.set_source_rgb(*CAT_DARK)
    ctx.set_line_width(max(3.0, r * 0.14))
    gap = 0.3 * r + 14  # tabby stripes from the paw's rim up the arm
    d = r + 0.4 * gap
    while d < length:
        px, py = cx + ux * d, cy + uy * d
        w = lerp(near, far, min(1.0, d / length)) * 1.1
        ctx.move_to(px + nx * w, py + ny * w)
        ctx.curve_to(
            px + nx * w * 0.3 - ux * r * 0.22,
            py + ny * w * 0.3 - uy * r * 0.22,
            px - nx * w * 0.3 - ux * r * 0.22,
            py - ny * w * 0.3 - uy * r * 0.22,
            px - nx * w,
            py - ny * w,
        )
        ctx.stroke()
        d += gap
    ctx.restore()
    arm_path()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(lw)
    ctx.stroke()


def big_paw(ctx, cx, cy, r):
    """The paw seen from the front: fur, toe beans and a cream palm pad."""
    lw = max(2.0, r * 0.05)
    ellipse_path(ctx, cx, cy, r, r * 0.92)
    fill_stroke(ctx, CAT, lw=lw)
    # the stripe over the top of the paw and the cream of the toes
    ctx.save()
    ellipse_path(ctx, cx, cy, r, r * 0.92)
    ctx.clip()
    ctx.set_source_rgb(*CAT_DARK)
    ctx.set_line_width(r * 0.13)
    for dx in (-0.45, 0.0, 0.45):
        ctx.move_to(cx + dx * r, cy - r * 0.98)
        ctx.line_to(cx + dx * r * 0.9, cy - r * 0.8)
        ctx.stroke()
    ellipse_path(ctx, cx, cy + r * 0.12, r * 0.8, r * 0.7)
    ctx.set_source_rgb(*CREAM)
    ctx.fill()
    ctx.restore()
    ellipse_path(ctx, cx, cy + r * 0.24, r * 0.42, r * 0.34)
    fill_stroke(ctx, PINK, lw=max(1.5, r * 0.035))
    for dx, dy in ((-0.55, -0.28), (-0.2, -0.56), (0.2, -0.56), (0.55, -0.28)):
        ellipse_path(ctx, cx + dx * r, cy + dy * r, r * 0.16, r * 0.19)
        fill_stroke(ctx, PINK, lw=max(1.5, r * 0.035))
    # a little shine on the beans
    ctx.set_source_rgba(1, 1, 1, 0.55)
    for dx, dy in ((-0.13, 0.12), (-0.25, -0.62), (0.15, -0.62)):
        ellipse_path(ctx, cx + dx * r, cy + dy * r, r * 0.06, r * 0.04)
        ctx.fill()


def game_over(k):
    c = full()
    ctx = c.ctx
    cx, cy, r = PUNCH_FRAMES[k]
    if k >= 4:
        n = 16
        outer, inner = (150, 112) if k == 5 else (124, 96)
        ctx.move_to(160 + outer, 240)
        for i in range(1, 2 * n):
            a = math.pi * i / n
            rr = (outer, inner)[i % 2]
            ctx.line_to(160 + rr * math.cos(a), 240 + rr * math.sin(a) * 1.15)
        ctx.close_path()
        fill_stroke(ctx, rgb("ffe15a") if k == 5 else rgb("fff3b0"), lw=3)
    else:
        # speed lines along the arm, ahead of the paw's rim
        ux, uy = PUNCH_ROOT[0] - cx, PUNCH_ROOT[1] - cy
        d = math.hypot(ux, uy)
        ux, uy = ux / d, uy / d
        ctx.set_source_rgba(*OUTLINE, 0.6)
        ctx.set_line_width(3)
        for off in (-1.2, -0.85, 0.85, 1.2):
            sx, sy = cx - uy * off * r + ux * r * 0.5, cy + ux * off * r + uy * r * 0.5
            ctx.move_to(sx, sy)
            ctx.line_to(sx + ux * r * 0.9, sy + uy * r * 0.9)
            ctx.stroke()
    punch_arm(ctx, cx, cy, r)
    big_paw(ctx, cx, cy, r)
    return c


# ---------------------------------------------------------------- catalogue


def frames():
    """Every play-screen frame: name -> Canvas."""
    out = {}
    two = "%02d"
    out["ps_game_bg_sky.png"] = sky()
    out["ps_game_bg_cloud01.png"] = cloud(1)
    out["ps_game_bg_cloud02.png"] = cloud(2)
    out["ps_game_bg_room.png"] = room()
    for k in range(1, 31):
        out["ps_game_curtain%s.png" % (two % k)] = curtain(k)
    for k in range(1, 21):
        out["ps_game_cat_body%s.png" % (two % k)] = cat_body(k)
        out["ps_game_cat_mouth%s.png" % (two % k)] = cat_mouth(k)
        out["ps_game_cat_preawake%s.png" % (two % k)] = cat_face("preawake", k)
        out["ps_game_cat_tail%s.png" % (two % k)] = tail_wait(k)
    out["ps_game_cat_sleep.png"] = cat_face("sleep")
    out["ps_game_cat_awake.png"] = cat_face("awake")
    for k in range(1, 11):
        out["ps_game_cat_foreleg%s.png" % (two % k)] = cat_foreleg(k)
        out["ps_game_item%s.png" % (two % k)] = treat(k)
    for k in range(1, 3):
        out["ps_game_cat_hindleg%s.png" % (two % k)] = cat_hindleg(k)
        out["ps_game_fly%s.png" % (two % k)] = fly(k)
    for k in range(1, 6):
        out["ps_game_cat_ear%s.png" % (two % k)] = cat_ear(k)
        out["ps_game_over%s.png" % (two % k)] = game_over(k)
    for k in range(1, 16):
        out["ps_game_cat_tail_in%s.png" % (two % k)] = tail_in(k)
    for k in range(1, 5):
        out["ps_game_cat_tail_out%s.png" % (two % k)] = tail_out(k)
    for k in range(1, 4):
        out["ps_game_crow%s.png" % (two % k)] = crow(k)
    for k in range(1, 5):
        out["ps_game_chicken%s.png" % (two % k)] = chicken(k)
    out["ps_game_eff_awake.png"] = cat_awake_effect()
    # the calls burst beside the bird's head, inside the window, below the score
    out["ps_game_eff_crow.png"] = shout("CAW!", 230, 150, -8, rgb("3b3b50"))
    out["ps_game_eff_chicken.png"] = shout("BAWK!", 236, 154, 8, rgb("e5433b"))
    out["ps_game_eff_fly.png"] = fly_effect()
    out["ps_game_eff_get.png"] = get_effect()
    return out
