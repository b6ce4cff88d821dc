"""ps_ground.plist: the static shapes around the treat pile ("ground") and
the tail pusher's paddle ("tail_add"), 32 pixels per metre.

Screen coordinates below are design pixels with y up. The ground body is
placed at (0, centre y - 284) = (0, -44), so its shapes are written relative
to that point. Gravity is zero in the game: treats only move when pushed, so
the walls only have to keep the pusher and the player from shoving treats off
the plate. They follow the plate's oval (play_art.PLATE: centre (258, 112),
radii 80 x 40 on the screen): a treat's centre stays within PILE, an oval well
inside the plate's rim, so that even the treats at the edges of the pile are
drawn on the plate. A treat dragged by the player follows the finger through
the walls, so the pile can still be emptied downwards.
"""

import math

GROUND_ORIGIN_Y = -44
PTM = 32
TREAT_RADIUS = 19.2  # the treats' circle bodies (0.6 m)

# Where treat centres may rest: centre x, centre y, radius x, radius y (screen, y up).
PILE = (258, 111, 64, 33)
WALL_SEGMENTS = 28  # straight pieces around the whole oval
WALL_THICKNESS = 14
RIGHT_WALL_X = 318  # past the screen's right edge the oval gives way to a straight wall


def pile_wall_polygons():
    """Convex quads whose inner faces lie one treat radius (plus the polygon
    skin) outside PILE, all round the oval except where the right wall is."""
    cx, cy, a, b = PILE
    offset = TREAT_RADIUS + 0.5

    def surface(t, extra):
        nx, ny = math.cos(t) / a, math.sin(t) / b
        n = math.hypot(nx, ny)
        d = offset + extra
        return (cx + a * math.cos(t) + d * nx / n, cy + b * math.sin(t) + d * ny / n)

    quads = []
    for i in range(WALL_SEGMENTS):
        t0 = 2 * math.pi * i / WALL_SEGMENTS
        t1 = 2 * math.pi * (i + 1) / WALL_SEGMENTS
        inner0, inner1 = surface(t0, 0), surface(t1, 0)
        if inner0[0] >= RIGHT_WALL_X and inner1[0] >= RIGHT_WALL_X:
            continue
        quads.append([inner0, surface(t0, WALL_THICKNESS), surface(t1, WALL_THICKNESS), inner1])
    return quads


def ground_screen():
    """Every ground polygon in screen coordinates (y up)."""
    polys = pile_wall_polygons()
    # past the right edge of the screen, from below the plate to under the cushion
    polys.append([(RIGHT_WALL_X, 50), (352, 50), (352, 200), (RIGHT_WALL_X, 200)])
    return polys


GROUND_SCREEN = ground_screen()

# The pusher's paddle in its own body coordinates (pixels). The body sweeps
# from (328, cy - 138) turned -80 degrees to (246, cy - 126) turned -3: the
# paddle starts right of where new treats appear and ends as an upright
# board whose left face (x = 18) stands at about x = 264 on the screen.
TAIL_ADD = [(18, -60), (40, -60), (40, 10), (18, 10)]


def signed_area(poly):
    a = 0.0
    for i, (x0, y0) in enumerate(poly):
        x1, y1 = poly[(i + 1) % len(poly)]
        a += x0 * y1 - x1 * y0
    return a / 2


def is_convex(poly):
    sign = 0
    n = len(poly)
    for i in range(n):
        (x0, y0), (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n], poly[(i + 2) % n]
        cross = (x1 - x0) * (y2 - y1) - (y1 - y0) * (x2 - x1)
        if cross != 0:
            if sign and (cross > 0) != (sign > 0):
                return False
            sign = cross
    return True


def ccw(poly):
    return poly if signed_area(poly) > 0 else list(reversed(poly))


def distance_to_polygon(p, poly):
    """Distance from point p to a convex polygon (0 inside)."""
    px, py = p
    inside = True
    best = float("inf")
    ring = ccw(poly)
    for i, (x0, y0) in enumerate(ring):
        x1, y1 = ring[(i + 1) % len(ring)]
        ex, ey = x1 - x0, y1 - y0
        if ex * (py - y0) - ey * (px - x0) < 0:
            inside = False
        t = max(0.0, min(1.0, ((px - x0) * ex + (py - y0) * ey) / (ex * ex + ey * ey)))
        best = min(best, math.hypot(px - (x0 + t * ex), py - (y0 + t * ey)))
    return 0.0 if inside else best


def fixture(polys, friction, density):
    parts = [
        "            <dict>",
        "                <key>density</key><real>%g</real>" % density,
        "                <key>filter_categoryBits</key><integer>1</integer>",
        "                <key>filter_groupIndex</key><integer>0</integer>",
        "                <key>filter_maskBits</key><integer>65535</integer>",
        "                <key>fixture_type</key><string>POLYGON</string>",
        "                <key>friction</key><real>%g</real>" % friction,
        "                <key>isSensor</key><integer>0</integer>",
        "                <key>polygons</key>",
        "                <array>",
    ]
    for poly in polys:
        assert len(poly) <= 8 and is_convex(poly) and signed_area(poly) > 0, poly
        parts.append("                    <array>")
        for x, y in poly:
            parts.append("                        <string>{%g,%g}</string>" % (x, y))
        parts.append("                    </array>")
    parts += ["                </array>", "                <key>restitution</key><real>0</real>", "            </dict>"]
    return parts


def body(name, fixtures):
    out = [
        "        <key>%s</key>" % name,
        "        <dict>",
        "            <key>anchorpoint</key><string>{0,0}</string>",
        "            <key>fixtures</key>",
        "            <array>",
    ]
    for f in fixtures:
        out += ["    " + line for line in f]
    out += ["            </array>", "        </dict>"]
    return out


def ground_polygons():
    """The ground polygons relative to the ground body (file coordinates)."""
    return [ccw([(round(x, 2), round(y - GROUND_ORIGIN_Y, 2)) for x, y in poly]) for poly in GROUND_SCREEN]


def write(path):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
        "    <key>bodies</key>",
        "    <dict>",
    ]
    lines += body("ground", [fixture(ground_polygons(), friction=0.6, density=0)])
    lines += body("tail_add", [fixture([ccw(TAIL_ADD)], friction=0.4, density=8)])
    lines += [
        "    </dict>",
        "    <key>metadata</key>",
        "    <dict>",
        "        <key>format</key><integer>1</integer>",
        "        <key>ptm_ratio</key><real>%d</real>" % PTM,
        "    </dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines))
