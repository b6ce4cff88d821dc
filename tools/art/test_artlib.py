"""Unit tests of the packer, trimming, PNG and shape helpers:
    /usr/bin/python3 -m unittest discover -s tools/art -p 'test_*.py'
"""

import math
import os
import plistlib
import re
import tempfile
import unittest

import numpy as np

import artlib
import play_art
import shapes
import ui_art


def image(w, h, box):
    """A w x h transparent image with an opaque block at box (x, y, bw, bh)."""
    img = np.zeros((h, w, 4), dtype=np.uint8)
    x, y, bw, bh = box
    img[y : y + bh, x : x + bw] = (200, 100, 50, 255)
    return img


class TrimTest(unittest.TestCase):
    def test_trimmed_rect_keeps_whole_offsets(self):
        # (source size, opaque block) -> expected trimmed rect
        cases = [
            ((10, 10), (2, 3, 4, 4), (2, 3, 4, 4)),
            ((10, 10), (2, 3, 3, 5), (2, 3, 4, 6)),  # odd sizes grow by one
            ((9, 9), (7, 0, 2, 2), (6, 0, 3, 3)),  # grows left at the right edge
            ((8, 8), (0, 0, 0, 0), (0, 0, 2, 2)),  # empty frame keeps a tiny rect
        ]
        for (w, h), box, want in cases:
            with self.subTest(size=(w, h), box=box):
                got = artlib.trim_box(image(w, h, box))
                self.assertEqual(got, want)
                x, y, tw, th = got
                self.assertEqual((2 * x + tw - w) % 2, 0)
                self.assertEqual((2 * y + th - h) % 2, 0)


def assert_apart_inside(test, boxes, tw, th):
    for x, y, w, h in boxes:
        test.assertTrue(0 <= x and x + w <= tw and 0 <= y and y + h <= th, (x, y, w, h))
    for i, a in enumerate(boxes):
        for b in boxes[i + 1 :]:
            apart = a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1]
            test.assertTrue(apart, (a, b))


class PackTest(unittest.TestCase):
    def test_rects_fit_without_overlap(self):
        rng = np.random.default_rng(1)
        sizes = [(int(a), int(b)) for a, b in rng.integers(4, 300, size=(80, 2))]
        (tw, th), places = artlib.pack(sizes)
        self.assertLessEqual(max(tw, th), artlib.MAX_TEXTURE)
        self.assertEqual((tw % 16, th % 16), (0, 0))
        assert_apart_inside(self, [(x, y, w, h) for (x, y), (w, h) in zip(places, sizes)], tw, th)

    def test_every_packer_keeps_rects_apart(self):
        rng = np.random.default_rng(2)
        sizes = [(int(a), int(b)) for a, b in rng.integers(2, 200, size=(60, 2))]
        for packer in artlib.PACKERS:
            for order in artlib.PACK_ORDERS:
                with self.subTest(packer=packer, order=order):
                    places = artlib.pack_into(1024, 1024, sizes, packer, order)
                    self.assertIsNotNone(places)
                    assert_apart_inside(self, [(x, y, w, h) for (x, y), (w, h) in zip(places, sizes)], 1024, 1024)

    def test_a_full_bin_is_filled_exactly(self):
        # four quarters and sixteen sixteenths of 256 x 256 leave no room to spare
        sizes = [(128, 128)] * 3 + [(32, 32)] * 16
        tw, th = artlib.pack(sizes)[0]
        self.assertEqual(tw * th, 256 * 256)
        for packer in artlib.PACKERS:
            with self.subTest(packer=packer):
                self.assertIsNotNone(artlib.pack_into(256, 256, sizes, packer, "area"))
                self.assertIsNone(artlib.pack_into(256, 256, sizes + [(2, 2)], packer, "area"))

    def test_too_big_is_refused(self):
        with self.assertRaises(RuntimeError):
            artlib.pack([(1500, 1500), (1500, 1500)])


class SheetTest(unittest.TestCase):
    def test_sheet_offsets_and_shared_pictures(self):
        frames = {
            "a.png": image(20, 30, (2, 2, 6, 6)),
            "b.png": image(20, 30, (2, 2, 6, 6)),  # same picture as a
            "c.png": image(20, 30, (12, 20, 8, 10)),
        }
        with tempfile.TemporaryDirectory() as d:
            tw, th, pics = artlib.build_sheet("t", frames, d)
            self.assertEqual(pics, 2)
            with open(os.path.join(d, "t.plist"), "rb") as f:
                pl = plistlib.load(f)
            tex = artlib.read_png(os.path.join(d, "t.png"))
        self.assertEqual(tex.shape[:2], (th, tw))
        fr = pl["frames"]
        self.assertEqual(fr["a.png"]["frame"], fr["b.png"]["frame"])
        self.assertEqual(fr["c.png"]["offset"], "{6,-10}")  # y points up
        self.assertEqual(fr["c.png"]["sourceSize"], "{20,30}")
        x, y, w, h = [int(v) for v in re.findall(r"\d+", fr["c.png"]["frame"])]
        self.assertTrue((tex[y : y + h, x : x + w] == (200, 100, 50, 255)).all())
        self.assertEqual(pl["metadata"]["scale"], artlib.SCALE)


class PngTest(unittest.TestCase):
    def test_round_trip_keeps_bytes(self):
        rng = np.random.default_rng(2)
        img = rng.integers(0, 256, size=(17, 23, 4), dtype=np.uint8)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "x.png")
            artlib.write_png(path, img)
            self.assertTrue((artlib.read_png(path) == img).all())

    def test_canvas_pixels_are_premultiplied(self):
        c = artlib.Canvas(4, 4)
        c.ctx.set_source_rgba(1, 1, 1, 0.5)
        c.ctx.paint()
        px = c.rgba()[0, 0]
        self.assertAlmostEqual(int(px[3]), 128, delta=1)
        self.assertAlmostEqual(int(px[0]), int(px[3]), delta=1)


class TallBackgroundTest(unittest.TestCase):
    # name, drawing function, whether every pixel of it is drawn
    BACKGROUNDS = [
        ("ps_game_bg_sky", play_art.sky, False),
        ("ps_game_bg_cloud01", lambda h: play_art.cloud(1, h), False),
        ("ps_game_bg_room", play_art.room, True),
        ("top_bg", ui_art.top_bg, True),
        ("mode_bg", ui_art.mode_bg, True),
        ("howto_bg", ui_art.howto_bg, True),
        ("result_bg", ui_art.result_bg, False),
        ("game_bg_black", ui_art.black_backdrop, True),
    ]

    def test_middle_rows_are_the_usual_screen_and_the_rest_is_filled(self):
        s = artlib.SCALE
        pad = artlib.BLEED * s
        for name, make, opaque in self.BACKGROUNDS:
            with self.subTest(frame=name):
                usual = make(artlib.SCREEN_H).rgba()
                tall = make(artlib.TALL_H).rgba()
                self.assertEqual(usual.shape, (artlib.SCREEN_H * s, artlib.SCREEN_W * s, 4))
                self.assertEqual(tall.shape, (artlib.TALL_H * s, artlib.SCREEN_W * s, 4))
                # nothing drawn for the taller screen reaches into the usual one
                self.assertTrue(np.array_equal(tall[pad : pad + usual.shape[0]], usual))
                if opaque:
                    bands = np.concatenate([tall[:pad], tall[-pad:]])
                    self.assertEqual(bands[..., 3].min(), usual[..., 3].max())
                else:
                    # a picture with see-through parts gains nothing above or below
                    self.assertEqual(tall[:pad].max(), 0)
                    self.assertEqual(tall[-pad:].max(), 0)


class ShapeTest(unittest.TestCase):
    def test_polygons_are_convex_counter_clockwise(self):
        for poly in shapes.ground_polygons() + [shapes.ccw(shapes.TAIL_ADD)]:
            with self.subTest(poly=poly):
                self.assertLessEqual(len(poly), 8)
                self.assertGreater(shapes.signed_area(poly), 0)
                self.assertTrue(shapes.is_convex(poly))

    def test_ground_leaves_the_spawn_points_free(self):
        # new treats appear at (298 - 5i, 102 + 5i) with radius 19.2
        for i in range(3):
            centre = (298 - 5 * i, 102 + 5 * i)
            for poly in shapes.GROUND_SCREEN:
                with self.subTest(i=i, poly=poly):
                    self.assertGreaterEqual(shapes.distance_to_polygon(centre, poly), shapes.TREAT_RADIUS)

    def pile_points(self, scale):
        """Points round the pile's oval scaled by `scale`, left of where the right wall takes over."""
        cx, cy, a, b = shapes.PILE
        pts = [
            (cx + scale * a * math.cos(t), cy + scale * b * math.sin(t))
            for t in (2 * math.pi * k / 180 for k in range(180))
        ]
        return [p for p in pts if p[0] <= shapes.RIGHT_WALL_X - shapes.TREAT_RADIUS]

    def test_pile_lies_on_the_plate(self):
        # the plate as drawn: centre (258, 368) y down, radii 80 x 40
        px, py, rx, ry = 258, 480 - 368, 80, 40
        for x, y in self.pile_points(1.0):
            self.assertLess(((x - px) / rx) ** 2 + ((y - py) / ry) ** 2, 0.8, (x, y))

    def test_walls_hold_a_treat_on_the_pile_and_stop_one_past_it(self):
        # on the oval a treat is free (the straight pieces cut in by less than a
        # pixel); a little past it, anywhere round, it meets a wall
        for scale, touches in ((1.0, False), (1.08, True)):
            for p in self.pile_points(scale):
                nearest = min(shapes.distance_to_polygon(p, poly) for poly in shapes.GROUND_SCREEN)
                with self.subTest(scale=scale, p=p):
                    if touches:
                        self.assertLess(nearest, shapes.TREAT_RADIUS)
                    else:
                        self.assertGreater(nearest, shapes.TREAT_RADIUS - 1)


if __name__ == "__main__":
    unittest.main()
