"""Frames of the menus and overlays: buttons, icons, the HUD, centre labels and
the screen backgrounds. Design pixels, y down (screen y = 480 - y).

The screen backgrounds and the dark backdrop are drawn 320 x 568, centred on
the 320 x 480 screen (artlib.screen_canvas): the paper and the sky go on
artlib.BLEED pixels above and below it, so that a taller screen shows no bands."""

import math

import cairo

import play_art as P
from artlib import (
    OUTLINE,
    SCREEN_H,
    SCREEN_W,
    TALL_H,
    Canvas,
    ellipse_path,
    fill_stroke,
    rgb,
    rounded_rect_path,
    screen_canvas,
    text,
)

WHITE = (1, 1, 1)

# Button colours: (top, bottom) of the face gradient.
ORANGE = (rgb("ffb347"), rgb("f28a1e"))
BLUE = (rgb("6cc3f5"), rgb("2f8fd8"))
GREEN = (rgb("8fdc6a"), rgb("4caf3c"))
PURPLE = (rgb("c49af2"), rgb("8a5cd0"))
BROWN = (rgb("d8b48a"), rgb("a9784a"))
PINKISH = (rgb("ff9fc0"), rgb("e8608e"))
TEAL = (rgb("7fe0d2"), rgb("2fb3a0"))


def face_gradient(y0, y1, colours, pressed):
    top, bottom = colours
    if pressed:
        top = tuple(c * 0.82 for c in top)
        bottom = tuple(c * 0.82 for c in bottom)
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    return g


def button_base(ctx, w, h, colours, pressed, radius=None):
    """A chunky rounded button filling w x h; returns the face's vertical
    shift (a pressed button sinks onto its ledge)."""
    r = h * 0.32 if radius is None else radius
    ledge = 4
    rounded_rect_path(ctx, 1.5, 1.5 + ledge, w - 3, h - 3 - ledge, r)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    shift = ledge - 1 if pressed else 0
    rounded_rect_path(ctx, 1.5, 1.5 + shift, w - 3, h - 3 - ledge, r)
    ctx.set_source(face_gradient(shift, h - ledge + shift, colours, pressed))
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    rounded_rect_path(ctx, 6, 4 + shift, w - 12, (h - ledge) * 0.32, r * 0.6)
    ctx.set_source_rgba(1, 1, 1, 0.25 if not pressed else 0.12)
    ctx.fill()
    return shift


def text_button(label, w, h, colours, pressed, size=None, sub=None):
    c = Canvas(w, h)
    ctx = c.ctx
    shift = button_base(ctx, w, h, colours, pressed)
    mid = (h - 4) / 2 + shift
    if sub is None:
        text(ctx, label, w / 2, mid, size or h * 0.42, lw=3.2)
    else:
        text(ctx, label, w / 2, mid - h * 0.13, size or h * 0.36, lw=3.2)
        text(ctx, sub, w / 2, mid + h * 0.24, h * 0.17, fill=rgb("fff6d8"), lw=2.4)
    return c


def icon_button(w, colours, pressed, glyph):
    c = Canvas(w, w)
    ctx = c.ctx
    shift = button_base(ctx, w, w, colours, pressed, radius=w * 0.26)
    ctx.save()
    ctx.translate(w / 2, (w - 4) / 2 + shift)
    ctx.scale(w / 44.0, w / 44.0)
    glyph(ctx)
    ctx.restore()
    return c


def g_pause(ctx):
    for x in (-8, 3):
        rounded_rect_path(ctx, x, -10, 6, 20, 2)
        fill_stroke(ctx, WHITE, lw=2.5)


def g_howto(ctx):
    text(ctx, "?", 0, 0, 26, lw=3.5)


def g_bird(ctx):
    ctx.move_to(-12, 2)
    ctx.curve_to(-6, 12, 8, 12, 12, -2)
    ctx.line_to(15, -8)
    ctx.line_to(10, -7)
    ctx.curve_to(6, -11, -1, -9, 0, -2)
    ctx.curve_to(-5, -2, -9, -5, -12, -9)
    ctx.curve_to(-13, -4, -11, -1, -9, 0)
    ctx.close_path()
    fill_stroke(ctx, WHITE, lw=2)


def g_f(ctx):
    text(ctx, "f", 1, 1, 28, lw=3.5)


def g_blank(ctx):
    pass


def speaker(on):
    """Drawn over the sound button, same size as it, aligned on its
    bottom-left corner."""
    w = 44
    c = Canvas(w, w)
    ctx = c.ctx
    ctx.translate(w / 2 - 3, (w - 4) / 2)
    ctx.move_to(-11, -5)
    ctx.line_to(-5, -5)
    ctx.line_to(3, -12)
    ctx.line_to(3, 12)
    ctx.line_to(-5, 5)
    ctx.line_to(-11, 5)
    ctx.close_path()
    fill_stroke(ctx, WHITE, lw=2.5)
    if on:
        ctx.set_line_width(2.5)
        for r in (7, 12):
            ctx.arc(4, 0, r, -0.8, 0.8)
            ctx.set_source_rgb(*OUTLINE)
            ctx.set_line_width(5)
            ctx.stroke_preserve()
            ctx.set_source_rgb(*WHITE)
            ctx.set_line_width(2.5)
            ctx.stroke()
    else:
        for a, b in (((8, -6), (18, 6)), ((18, -6), (8, 6))):
            ctx.move_to(*a)
            ctx.line_to(*b)
            ctx.set_source_rgb(*OUTLINE)
            ctx.set_line_width(6)
            ctx.stroke_preserve()
            ctx.set_source_rgb(*rgb("ff6b6b"))
            ctx.set_line_width(3)
            ctx.stroke()
    return c


# ---------------------------------------------------------------- HUD


def mode_badge(label, colours):
    """A slim pill hung from the top right corner (the sprite's anchor): the
    HUD's score label's letters reach to about 13 px below that corner, so
    the badge keeps to the 11 px above them."""
    c = Canvas(70, 11)
    ctx = c.ctx
    rounded_rect_path(ctx, 0.75, 0.75, 68.5, 9.5, 4.75)
    ctx.set_source(face_gradient(0.75, 10.25, colours, False))
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.5)
    ctx.stroke()
    text(ctx, label, 35, 5.5, 8, lw=1.7)
    return c


GAUGE = 62


def time_bg():
    c = Canvas(GAUGE, GAUGE)
    ctx = c.ctx
    ctx.arc(GAUGE / 2, GAUGE / 2, GAUGE / 2 - 1, 0, 2 * math.pi)
    fill_stroke(ctx, (0.2, 0.14, 0.1, 0.55), lw=2)
    return c


def time_disc():
    """White so that the gauge's tint gives its colour."""
    c = Canvas(GAUGE, GAUGE)
    ctx = c.ctx
    ctx.arc(GAUGE / 2, GAUGE / 2, GAUGE / 2 - 6, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    return c


def time_border():
    c = Canvas(GAUGE, GAUGE)
    ctx = c.ctx
    m = GAUGE / 2
    ctx.arc(m, m, m - 5, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.arc(m, m, m - 5, 0, 2 * math.pi)
    ctx.set_source_rgb(*rgb("fff6e0"))
    ctx.set_line_width(2.5)
    ctx.stroke()
    # the mark that turns with the time
    ctx.arc(m, 5, 4.5, 0, 2 * math.pi)
    fill_stroke(ctx, rgb("ffd23f"), lw=2)
    return c


def control_label(label, fill, size=46, sub=None):
    c = Canvas(300, 90)
    ctx = c.ctx
    text(ctx, label, 150, 45, size, fill=fill, lw=size * 0.2, shadow=True)
    return c


# ---------------------------------------------------------------- screens


def paper_bg(c, colour=rgb("fbe9c8"), dots=rgb("f3d9aa")):
    """Paw-print paper over the whole of a screen canvas; the rows keep their
    20 px pitch above and below the 480 rows of the usual screen."""
    ctx = c.ctx
    ctx.rectangle(0, c.top, SCREEN_W, c.bottom - c.top)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    ctx.set_source_rgb(*dots)
    for j in range(math.floor(c.top / 20) - 1, math.ceil(c.bottom / 20) + 2):
        for i in range(0, 18):
            x = i * 20 + (10 if j % 2 else 0)
            y = j * 20
            paw_print(ctx, x, y, 2.2)


def paw_print(ctx, x, y, s):
    ellipse_path(ctx, x, y + s * 0.6, s * 1.3, s * 1.0)
    ctx.fill()
    for dx, dy in ((-1.3, -0.9), (-0.45, -1.6), (0.45, -1.6), (1.3, -0.9)):
        ctx.arc(x + dx * s, y + dy * s, s * 0.45, 0, 2 * math.pi)
        ctx.fill()


SNORES = ((-6, -40, 12), (6, -54, 15), (20, -70, 18))  # the Zz: offset x, y and size, unscaled
LOW_SNORES = ((4, -30, 11), (16, -39, 13), (30, -47, 15))  # for a cat with text close above it


_GAME_CAT = []
GAME_CAT_CENTRE = (158, 248)  # the middle of the play screen's cat, in its frames


def game_cat_surface():
    """The play screen's sleeping cat, its parts put together as the game
    shows them, with its tail curled round in front: the menus' cat."""
    if not _GAME_CAT:
        c = Canvas(SCREEN_W, SCREEN_H)
        ctx = c.ctx

        def part(canvas):
            ctx.save()
            ctx.scale(0.5, 0.5)
            ctx.set_source_surface(canvas.surface, 0, 0)
            ctx.paint()
            ctx.restore()

        part(P.cat_body(1))
        tail = ((250, 268), (282, 292), (230, 316), (150, 304))
        ctx.move_to(*tail[0])
        ctx.curve_to(*tail[1], *tail[2], *tail[3])
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(17)
        ctx.stroke()
        ctx.move_to(*tail[0])
        ctx.curve_to(*tail[1], *tail[2], *tail[3])
        ctx.set_source_rgb(*P.CAT)
        ctx.set_line_width(13)
        ctx.stroke()
        ctx.set_source_rgb(*P.CAT_DARK)
        ctx.set_line_width(4)
        for px, py in P.bezier_points(*tail, 9)[2:8]:
            ctx.move_to(px - 1, py - 6)
            ctx.line_to(px + 1, py + 6)
            ctx.stroke()
        for canvas in (P.cat_hindleg(1), P.cat_foreleg(1), P.cat_face("sleep"), P.cat_mouth(1), P.cat_ear(1)):
            part(canvas)
        _GAME_CAT.append(c.surface)
    return _GAME_CAT[0]


def sleeping_cat(ctx, x, y, s, snores=SNORES):
    """The game's sleeping cat, small (for menus), centred on (x, y)."""
    ctx.save()
    ctx.translate(x, y)
    ellipse_path(ctx, 2 * s, 17 * s, 54 * s, 7 * s)
    ctx.set_source_rgba(0, 0, 0, 0.12)
    ctx.fill()
    ctx.restore()
    # Scaled on a surface of its own first, then copied at whole device pixels,
    # so that the cat's pixels do not depend on the canvas it lands on.
    k = 0.5 * s  # the game's cat is about twice the size of the menus' one
    box = (40, 176, 300, 334)  # the cat's design area in its frames: x0, y0, x1, y1
    w, h = int(math.ceil((box[2] - box[0]) * 2 * k)), int(math.ceil((box[3] - box[1]) * 2 * k))
    small = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    sc = cairo.Context(small)
    sc.scale(k, k)
    sc.translate(-box[0] * 2, -box[1] * 2)
    sc.set_source_surface(game_cat_surface(), 0, 0)
    sc.get_source().set_filter(cairo.FILTER_GOOD)
    sc.paint()
    ctx.save()
    ctx.translate(x + (box[0] - GAME_CAT_CENTRE[0]) * k, y + (box[1] - GAME_CAT_CENTRE[1]) * k)
    dx, dy = ctx.user_to_device(0, 0)
    ctx.identity_matrix()
    ctx.set_source_surface(small, round(dx), round(dy))
    ctx.paint()
    ctx.restore()
    # Zz
    for dx, dy, sz in snores:
        text(ctx, "z", x + dx * s, y + dy * s, sz * s, fill=rgb("6f8fd8"), lw=2.5 * s)


def title_logo(ctx, cx, cy, size):
    colours = ("ff8c42", "ffb347", "f6c93d", "8fdc6a", "6cc3f5", "c49af2")
    word = "TOBRIX"
    from artlib import set_font

    set_font(ctx, size)
    widths = [ctx.text_extents(ch)[4] for ch in word]
    total = sum(widths) + (len(word) - 1) * size * 0.02
    x = cx - total / 2
    for i, ch in enumerate(word):
        tilt = (-0.08, 0.06, -0.05, 0.07, -0.06, 0.05)[i]
        bob = (0, -4, 2, -3, 1, -2)[i]
        ctx.save()
        ctx.translate(x + widths[i] / 2, cy + bob)
        ctx.rotate(tilt)
        text(ctx, ch, 0, 0, size, fill=rgb(colours[i]), lw=size * 0.2, shadow=True)
        ctx.restore()
        x += widths[i] + size * 0.02


def top_bg(h=TALL_H):
    c = screen_canvas(h)
    ctx = c.ctx
    paper_bg(c)
    # a sunny band behind the title and the cat, up to the top of a tall screen
    g = cairo.LinearGradient(0, 0, 0, 160)
    g.add_color_stop_rgb(0, *rgb("8fd3f7"))
    g.add_color_stop_rgb(1, *rgb("d8f1fb"))
    ctx.rectangle(0, c.top, SCREEN_W, 160 - c.top)
    ctx.set_source(g)
    ctx.fill()
    ctx.move_to(0, 160)
    for i in range(17):
        ctx.line_to(i * 20 + 10, 166 if i % 2 == 0 else 160)
        ctx.line_to(i * 20 + 20, 160)
    ctx.line_to(SCREEN_W, 150)
    ctx.line_to(0, 150)
    ctx.close_path()
    ctx.set_source_rgb(*rgb("d8f1fb"))
    ctx.fill()
    # the plate the version label (right-aligned at x 310, top at y 120) sits on
    rounded_rect_path(ctx, 262, 116, 53, 18, 9)
    fill_stroke(ctx, rgb("fff7e6"), lw=1.8)
    title_logo(ctx, 160, 48, 54)
    text(ctx, "steal the treats, don't wake the cat!", 160, 84, 10, fill=rgb("5a3d2b"), outline=None)
    # the sleeping cat with a little heap of treats
    sleeping_cat(ctx, 120, 128, 0.75, LOW_SNORES)  # the Zz stay below the motto
    for i, (x, y) in enumerate(((208, 134), (232, 136), (220, 120))):
        t = P.treat((i * 3) % 10 + 1)
        ctx.save()
        ctx.translate(x - 11, y - 11)
        ctx.scale(0.5, 0.5)
        ctx.set_source_surface(t.surface, 0, 0)
        ctx.get_source().set_matrix(cairo.Matrix(xx=2, yy=2))
        ctx.paint()
        ctx.restore()
    return c


def top_score():
    """Score board: anchored at its top centre 80 px above the screen centre;
    the three values are printed right-aligned at x = W - 30 on its rows."""
    w, h = 292, 96
    c = Canvas(w, h)
    ctx = c.ctx
    rounded_rect_path(ctx, 2, 2, w - 4, h - 4, 12)
    fill_stroke(ctx, (0.24, 0.17, 0.12, 0.82), lw=2.5)
    rounded_rect_path(ctx, 7, 7, w - 14, h - 14, 8)
    ctx.set_source_rgba(1, 1, 1, 0.25)
    ctx.set_line_width(1.5)
    ctx.stroke()
    left = 14
    # rows: screen y of each value's bottom is 278, 255, 232 (board top at 320)
    for label, y_bottom, col in (
        ("TOTAL", 278, rgb("ffe15a")),
        ("SHORT BEST", 255, rgb("8fdc6a")),
        ("ENDLESS BEST", 232, rgb("c49af2")),
    ):
        row_centre = (320 - y_bottom) - 11
        paw = Canvas  # noqa: F841 (keeps the drawing code below readable)
        ctx.set_source_rgb(*col)
        paw_print(ctx, left + 6, row_centre + 1, 2.4)
        text(ctx, label, left + 16, row_centre, 11, fill=col, outline=None, align="left")
        ctx.move_to(left + 16, row_centre + 10)
        ctx.line_to(w - 12, row_centre + 10)
        ctx.set_source_rgba(1, 1, 1, 0.15)
        ctx.set_line_width(1)
        ctx.stroke()
    return c


def mode_bg(h=TALL_H):
    c = screen_canvas(h)
    ctx = c.ctx
    paper_bg(c)
    rounded_rect_path(ctx, 40, 40, 240, 64, 18)
    fill_stroke(ctx, rgb("fff7e6"), lw=3)
    text(ctx, "SELECT MODE", 160, 66, 24, fill=rgb("ff8c42"), lw=4.5)
    text(ctx, "which game will you play?", 160, 91, 10, fill=rgb("5a3d2b"), outline=None)
    sleeping_cat(ctx, 234, 452, 0.55, LOW_SNORES)  # low, clear of the TITLE button above
    return c


def howto_panel(ctx, y, n, title, note, picture):
    rounded_rect_path(ctx, 14, y, 292, 96, 14)
    fill_stroke(ctx, rgb("fff7e6"), lw=2.5)
    ctx.arc(34, y + 20, 13, 0, 2 * math.pi)
    fill_stroke(ctx, rgb("ff8c42"), lw=2)
    text(ctx, str(n), 34, y + 20, 15, lw=2.5)
    text(ctx, title, 54, y + 20, 14, fill=rgb("5a3d2b"), outline=None, align="left")
    for i, line in enumerate(note):
        text(ctx, line, 24, y + 44 + i * 15, 9.5, fill=rgb("7a5a44"), outline=None, align="left")
    picture(ctx, 252, y + 54)


def pic_drag(ctx, x, y):
    t = P.treat(1)
    ctx.save()
    ctx.translate(x - 40, y - 44)
    ctx.scale(0.5, 0.5)
    ctx.set_source_surface(t.surface, 0, 0)
    ctx.paint()
    ctx.restore()
    # arrow down to the rug line
    ctx.move_to(x - 18, y - 20)
    ctx.line_to(x - 18, y + 18)
    ctx.set_source_rgb(*rgb("ff8c42"))
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.move_to(x - 27, y + 12)
    ctx.line_to(x - 18, y + 24)
    ctx.line_to(x - 9, y + 12)
    ctx.close_path()
    fill_stroke(ctx, rgb("ff8c42"), lw=1.5)
    ctx.rectangle(x - 46, y + 28, 92, 8)
    ctx.set_source_rgb(*rgb("4d8fc4"))
    ctx.fill()
    ctx.rectangle(x - 46, y + 30, 92, 2)
    ctx.set_source_rgb(*rgb("f6d36b"))
    ctx.fill()
    finger(ctx, x + 12, y - 4)


def finger(ctx, x, y):
    ctx.save()
    ctx.translate(x, y)
    rounded_rect_path(ctx, -6, -18, 12, 26, 6)
    fill_stroke(ctx, rgb("ffd9b8"), lw=2)
    rounded_rect_path(ctx, -10, 2, 24, 22, 8)
    fill_stroke(ctx, rgb("ffd9b8"), lw=2)
    ctx.restore()


def pic_slow(ctx, x, y):
    # a little cat head with one eye opening
    ctx.save()
    ctx.translate(x - 20, y + 4)
    ctx.scale(0.55, 0.55)
    ctx.translate(-96, -240)
    P.head(ctx)
    P.draw_ears(ctx, 2)
    P.draw_face(ctx, "preawake", 9)  # the play screen's stirring face and ear flick
    ctx.restore()
    # speed lines with a cross
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2)
    for i in range(3):
        ctx.move_to(x + 22 + i * 8, y - 24)
        ctx.line_to(x + 22 + i * 8, y + 10)
        ctx.stroke()
    ctx.set_source_rgb(*rgb("e5433b"))
    ctx.set_line_width(4)
    ctx.move_to(x + 16, y - 22)
    ctx.line_to(x + 50, y + 10)
    ctx.move_to(x + 50, y - 22)
    ctx.line_to(x + 16, y + 10)
    ctx.stroke()


def pic_letgo(ctx, x, y):
    ctx.save()
    ctx.translate(x - 22, y + 2)
    ctx.scale(0.55, 0.55)
    ctx.translate(-96, -240)
    P.head(ctx)
    P.draw_ears(ctx)
    P.draw_face(ctx, "awake")
    ctx.restore()
    text(ctx, "!", x - 52, y - 22, 20, fill=rgb("ff5a3c"), lw=3)
    # an open hand letting go
    ctx.save()
    ctx.translate(x + 34, y - 2)
    for i, a in enumerate((-0.5, -0.17, 0.17, 0.5)):
        ctx.save()
        ctx.rotate(a)
        rounded_rect_path(ctx, -4, -26, 8, 18, 4)
        fill_stroke(ctx, rgb("ffd9b8"), lw=2)
        ctx.restore()
    ellipse_path(ctx, 0, 0, 13, 12)
    fill_stroke(ctx, rgb("ffd9b8"), lw=2)
    ctx.restore()


def howto_bg(h=TALL_H):
    c = screen_canvas(h)
    ctx = c.ctx
    paper_bg(c)
    text(ctx, "HOW TO PLAY", 160, 34, 26, fill=rgb("ff8c42"), lw=5, shadow=True)
    howto_panel(
        ctx, 56, 1, "Drag a treat down", ["Touch a treat beside", "the cat and pull it", "down onto the rug."], pic_drag
    )
    howto_panel(
        ctx, 160, 2, "Slowly does it!", ["Moving fast wakes", "the cat. Too fast and", "you are caught!"], pic_slow
    )
    howto_panel(
        ctx, 264, 3, "Awake? Let go!", ["Crows, chickens and", "flies wake the cat:", "let go at once!"], pic_letgo
    )
    return c


PANEL = (12, 20, 308, 320)  # result panel, y down: screen y 460 .. 160


def result_bg(h=TALL_H):
    c = screen_canvas(h)
    ctx = c.ctx
    x0, y0, x1, y1 = PANEL
    rounded_rect_path(ctx, x0, y0, x1 - x0, y1 - y0, 18)
    fill_stroke(ctx, rgb("fff3dc"), lw=3)
    rounded_rect_path(ctx, x0 + 6, y0 + 6, x1 - x0 - 12, y1 - y0 - 12, 13)
    ctx.set_source_rgb(*rgb("f2d3a2"))
    ctx.set_line_width(2)
    ctx.stroke()
    # score rows: the values are printed right-aligned at x = 290
    rows = (
        ("SCORE", 480 - 312 - 16, 20, rgb("e8608e")),
        ("BEST", 480 - 284 - 8, 13, rgb("7a5a44")),
        ("TOTAL", 480 - 262 - 8, 13, rgb("7a5a44")),
    )
    rounded_rect_path(ctx, 24, 118, 272, 110, 10)
    ctx.set_source_rgba(*rgb("f6dfb8"), 1)
    ctx.fill()
    for label, cy, size, col in rows:
        text(ctx, label, 34, cy, size, fill=col, outline=None, align="left")
    ctx.move_to(34, 480 - 312 + 6)
    ctx.line_to(286, 480 - 312 + 6)
    ctx.set_source_rgba(*rgb("d9b27a"), 1)
    ctx.set_line_width(1.5)
    ctx.stroke()
    sleeping_cat(ctx, 150, 292, 0.6)
    return c


def result_title(label, colours):
    c = Canvas(SCREEN_W, SCREEN_H)
    ctx = c.ctx
    y = 36  # screen y 444
    ctx.move_to(60, y - 18)
    ctx.line_to(260, y - 18)
    ctx.line_to(272, y)
    ctx.line_to(260, y + 18)
    ctx.line_to(60, y + 18)
    ctx.line_to(48, y)
    ctx.close_path()
    ctx.set_source(face_gradient(y - 18, y + 18, colours, False))
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3)
    ctx.stroke()
    text(ctx, label, 160, y, 20, lw=4)
    return c


def new_best():
    c = Canvas(96, 56)
    ctx = c.ctx
    ctx.translate(48, 28)
    ctx.rotate(-0.18)
    n = 12
    ctx.move_to(44, 0)
    for i in range(1, 2 * n):
        a = math.pi * i / n
        r = (44, 34)[i % 2]
        ctx.line_to(r * math.cos(a), r * math.sin(a) * 0.55)
    ctx.close_path()
    fill_stroke(ctx, rgb("ffe15a"), lw=2.5)
    text(ctx, "NEW", 0, -7, 12, fill=rgb("e8608e"), lw=3)
    text(ctx, "BEST!", 0, 8, 13, fill=rgb("e8608e"), lw=3)
    return c


def share_hint():
    """ "Share!" bubble; its top-right corner hangs under the share button."""
    w, h = 70, 30
    c = Canvas(w, h)
    ctx = c.ctx
    ctx.move_to(w - 20, 1)
    ctx.line_to(w - 14, 8)
    ctx.line_to(w - 4, 8)
    ctx.arc(w - 10, 14, 6, -math.pi / 2, 0)
    ctx.arc(w - 10, h - 8, 6, 0, math.pi / 2)
    ctx.arc(8, h - 8, 6, math.pi / 2, math.pi)
    ctx.arc(8, 14, 6, math.pi, 3 * math.pi / 2)
    ctx.line_to(w - 26, 8)
    ctx.close_path()
    fill_stroke(ctx, rgb("ffffff"), lw=2)
    text(ctx, "Share!", w / 2 - 2, 18.5, 12, fill=rgb("2f8fd8"), outline=None)
    return c


def black_backdrop(h=TALL_H):
    c = screen_canvas(h)
    c.ctx.set_source_rgba(0, 0, 0, 0.74)
    c.ctx.paint()
    return c


# ---------------------------------------------------------------- catalogue

MAIN_W, MAIN_H = 200, 44
HALF_W = 140
ICON = 44
SHARE_ICON = 36


def frames_cmm():
    out = {}

    def pair(stem, make):
        out[stem + "_u.png"] = make(False)
        out[stem + "_d.png"] = make(True)

    def main(label, colours, w=MAIN_W, h=MAIN_H, sub=None, size=None):
        return lambda pressed: text_button(label, w, h, colours, pressed, sub=sub, size=size)

    pair("cmm_btn_start", main("START", ORANGE))
    pair("cmm_btn_rank", main("RANKING", BLUE))
    pair("cmm_btn_rank_and", main("RANKING", BLUE))
    pair("cmm_btn_short", main("SHORT", GREEN, 240, 84, sub="1 minute  -  steal fast!"))
    pair("cmm_btn_endless", main("ENDLESS", PURPLE, 240, 84, sub="until the cat catches you"))
    pair("cmm_btn_top", main("TITLE", BROWN))
    pair("cmm_btn_more_games", main("MORE GAMES", PINKISH, size=17))
    pair("cmm_btn_retry_w", main("RETRY", ORANGE, HALF_W))
    pair("cmm_btn_back_w", main("RESUME", GREEN, HALF_W))
    pair("cmm_btn_top_w", main("TITLE", BROWN, HALF_W))
    pair("cmm_icon_pause", lambda p: icon_button(ICON, BROWN, p, g_pause))
    pair("cmm_icon_sound", lambda p: icon_button(ICON, TEAL, p, g_blank))
    pair("cmm_icon_howto", lambda p: icon_button(ICON, ORANGE, p, g_howto))
    pair("cmm_icon_tw", lambda p: icon_button(SHARE_ICON, BLUE, p, g_bird))
    pair("cmm_icon_fb", lambda p: icon_button(SHARE_ICON, (rgb("6f8fd8"), rgb("3b5bb0")), p, g_f))
    out["cmm_icon_sound_on.png"] = speaker(True)
    out["cmm_icon_sound_off.png"] = speaker(False)
    return out


def frames_hud():
    out = {}
    out["game_mode_short.png"] = mode_badge("SHORT", GREEN)
    out["game_mode_endless.png"] = mode_badge("ENDLESS", PURPLE)
    out["game_time_bg.png"] = time_bg()
    out["game_time.png"] = time_disc()
    out["game_time_border.png"] = time_border()
    out["game_control_ready.png"] = control_label("READY?", rgb("6cc3f5"))
    out["game_control_start.png"] = control_label("START!", rgb("ffb347"), 54)
    out["game_control_over.png"] = control_label("GAME OVER", rgb("ff6b6b"), 44)
    out["game_control_finish.png"] = control_label("FINISH!", rgb("8fdc6a"), 50)
    out["game_control_timeisup.png"] = control_label("TIME'S UP!", rgb("ffb347"), 42)
    out["game_control_30sec.png"] = control_label("30 SEC", rgb("ffe15a"), 46)
    out["game_control_10sec.png"] = control_label("10 SEC", rgb("ff6b6b"), 46)
    out["game_bg_black.png"] = black_backdrop()
    out["result_bg.png"] = result_bg()
    out["result_short.png"] = result_title("SHORT MODE", GREEN)
    out["result_endless.png"] = result_title("ENDLESS MODE", PURPLE)
    out["result_score_update.png"] = new_best()
    out["result_score_sns.png"] = share_hint()
    return out


def frames_screens():
    return {"top_bg.png": top_bg(), "top_score.png": top_score(), "mode_bg.png": mode_bg(), "howto_bg.png": howto_bg()}
