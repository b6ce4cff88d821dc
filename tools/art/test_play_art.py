"""Unit tests of the play screen's pictures as a player sees them at 320 x 480:
the plate inside the screen, the resting tail off the treats, the fly large
and outlined, the treats' shadows.
    /usr/bin/python3 -m unittest discover -s tools/art -p 'test_*.py'
"""

import unittest

import numpy as np

import play_art
from artlib import SCALE, SCREEN_H, SCREEN_W


def ellipse_mask(shape, cx, cy, rx, ry):
    """Pixels of a (H, W) design-at-SCALE picture inside an ellipse given in design pixels."""
    h, w = shape
    y, x = np.mgrid[0:h, 0:w]
    return ((x + 0.5) / SCALE - cx) ** 2 / rx**2 + ((y + 0.5) / SCALE - cy) ** 2 / ry**2 <= 1


class PlateTest(unittest.TestCase):
    def test_plate_and_mat_end_inside_the_screen(self):
        bare = play_art.room(SCREEN_H, with_plate=False).rgba()
        room = play_art.room(SCREEN_H).rgba()
        changed = np.any(room != bare, axis=2)
        columns = np.nonzero(changed.any(axis=0))[0]
        self.assertGreater(len(columns), 0)
        self.assertLess(columns[-1], SCREEN_W * SCALE - 1, "the mat or plate reaches the right edge")
        self.assertGreater(columns[0], 0)

    def test_plate_holds_every_place_a_treat_can_rest(self):
        # the oval of treat centres the ground's walls keep (shapes.py: round
        # (258, 111) y up, 64 x 33, x <= 299) lies on the platter
        room = play_art.room(SCREEN_H).rgba()
        bare = play_art.room(SCREEN_H, with_plate=False).rgba()
        oval = ellipse_mask(room.shape[:2], 258, SCREEN_H - 111, 64, 33)
        oval[:, 299 * SCALE :] = False
        self.assertTrue(np.all(np.any(room != bare, axis=2)[oval]))


class RestingTailTest(unittest.TestCase):
    def test_resting_tail_leaves_the_treats_in_sight(self):
        area = None
        for k in range(1, 21):
            alpha = play_art.tail_wait(k).rgba()[..., 3]
            if area is None:
                area = ellipse_mask(alpha.shape, *play_art.TREAT_AREA)
            covered = np.count_nonzero(alpha[area] > 16) / np.count_nonzero(area)
            self.assertLess(covered, 0.01, "tail frame %d covers %.0f %% of the treats" % (k, covered * 100))

    def test_tail_sweeping_in_still_reaches_the_pile(self):
        # the sweep itself is not restricted: it pushes the new treats in
        alpha = play_art.tail_in(4).rgba()[..., 3]
        area = ellipse_mask(alpha.shape, *play_art.TREAT_AREA)
        self.assertGreater(np.count_nonzero(alpha[area] > 16), 0)


class FlyTest(unittest.TestCase):
    def test_fly_is_large_and_ringed_with_light(self):
        for k in (1, 2):
            px = play_art.fly(k).rgba()
            alpha = px[..., 3]
            ys, xs = np.nonzero(alpha > 128)
            width = (xs.max() - xs.min() + 1) / SCALE
            height = (ys.max() - ys.min() + 1) / SCALE
            self.assertGreaterEqual(width, 36, k)
            self.assertGreaterEqual(height, 24, k)
            # the outermost drawn pixels of every row are light: an outline that
            # shows on the dark wall as on the sky
            edges = []
            for y in np.unique(ys):
                row = np.nonzero(alpha[y] > 128)[0]
                edges += [px[y, row[0]], px[y, row[-1]]]
            edges = np.array(edges, dtype=float)
            light = edges[:, :3].mean(axis=1) / np.maximum(edges[:, 3], 1)
            self.assertGreater(np.mean(light > 0.8), 0.9, k)


class TreatShadowTest(unittest.TestCase):
    def test_every_treat_has_a_soft_shadow_below_it(self):
        for k in range(1, 11):
            bare = play_art.treat_picture(k).rgba()[..., 3]
            framed = play_art.treat(k).rgba()
            pad = play_art.TREAT_PAD * SCALE
            self.assertTrue(
                np.array_equal(
                    framed[pad : pad + bare.shape[0], pad : pad + bare.shape[1], 3] >= bare,
                    np.ones_like(bare, dtype=bool),
                ),
                k,
            )
            rows = np.nonzero(bare.any(axis=1))[0]
            below = framed[pad + rows[-1] + 2 :, :, 3]  # under the picture's lowest row
            self.assertGreater(below.max(), 20, k)
            self.assertLess(below.max(), 160, k)  # a shadow, not a second treat


if __name__ == "__main__":
    unittest.main()
