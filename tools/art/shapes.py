"""ps_ground.plist: the static shapes around the treat pile ("ground") and
the tail pusher's paddle ("tail_add"), 32 pixels per metre.

Screen coordinates below are design pixels with y up. The ground body is
placed at (0, centre y - 284) = (0, -44), so its shapes are written relative
to that point. Gravity is zero in the game: treats only move when pushed, so
the walls only have to stop the pusher and the player from shoving treats
behind the cat or out to the right; the front of the pile stays open so that
treats can be dragged out of it downwards.
"""

GROUND_ORIGIN_Y = -44
PTM = 32

# Convex polygons in screen coordinates (y up); written counter-clockwise.
GROUND_SCREEN = {
    # behind the pile, under the cat's cushion
    "back": [(180, 164), (334, 164), (334, 200), (180, 200)],
    # the plate's left rim, where swept treats come to rest
    "left_rim": [(174, 58), (192, 58), (200, 164), (180, 164)],
    # past the right edge of the screen
    "right": [(318, 50), (352, 50), (352, 200), (318, 200)],
    # the plate's front rim: low and thin, so a treat dragged down slips
    # over it, while treats shoved by the tail stay on the plate
    "front_rim": [(174, 50), (334, 50), (334, 58), (174, 58)],
}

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


def fixture(polys, friction, density):
    parts = ["            <dict>",
             "                <key>density</key><real>%g</real>" % density,
             "                <key>filter_categoryBits</key><integer>1</integer>",
             "                <key>filter_groupIndex</key><integer>0</integer>",
             "                <key>filter_maskBits</key><integer>65535</integer>",
             "                <key>fixture_type</key><string>POLYGON</string>",
             "                <key>friction</key><real>%g</real>" % friction,
             "                <key>isSensor</key><integer>0</integer>",
             "                <key>polygons</key>",
             "                <array>"]
    for poly in polys:
        assert len(poly) <= 8 and is_convex(poly) and signed_area(poly) > 0, poly
        parts.append("                    <array>")
        for x, y in poly:
            parts.append("                        <string>{%g,%g}</string>" % (x, y))
        parts.append("                    </array>")
    parts += ["                </array>",
              "                <key>restitution</key><real>0</real>",
              "            </dict>"]
    return parts


def body(name, fixtures):
    out = ["        <key>%s</key>" % name, "        <dict>",
           "            <key>anchorpoint</key><string>{0,0}</string>",
           "            <key>fixtures</key>", "            <array>"]
    for f in fixtures:
        out += ["    " + line for line in f]
    out += ["            </array>", "        </dict>"]
    return out


def ground_polygons():
    """The ground polygons relative to the ground body (file coordinates)."""
    return [ccw([(x, y - GROUND_ORIGIN_Y) for x, y in poly])
            for poly in GROUND_SCREEN.values()]


def write(path):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "    <key>bodies</key>", "    <dict>"]
    lines += body("ground", [fixture(ground_polygons(), friction=0.6, density=0)])
    lines += body("tail_add", [fixture([ccw(TAIL_ADD)], friction=0.4, density=8)])
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>",
              "        <key>format</key><integer>1</integer>",
              "        <key>ptm_ratio</key><real>%d</real>" % PTM,
              "    </dict>", "</dict>", "</plist>", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))
