"""Unit tests of the sound mastering and of the mix checks:
    /usr/bin/python3 -m unittest discover -s tools/art -p 'test_*.py'
"""

import unittest

import numpy as np

import sounds
from sounds import ENCODER_DELAY, FRAME, RATE


def tone(seconds, lead=0.0, freq=440.0):
    """A sine tone after `lead` seconds of silence, cut off hard at its end."""
    t = np.arange(int(seconds * RATE)) / RATE
    x = np.sin(2 * np.pi * freq * t)
    return np.concatenate([np.zeros(int(lead * RATE)), x])


class LoopLengthTest(unittest.TestCase):
    def test_length_plus_encoder_delay_fills_whole_frames(self):
        for seconds in (0.0, 0.01, 0.06, 1.0, 24.0, 76.8):
            n = sounds.loop_samples(seconds)
            self.assertEqual((n + ENCODER_DELAY) % FRAME, 0, seconds)
            self.assertGreaterEqual(n, round(seconds * RATE), seconds)
            self.assertLess(n - round(seconds * RATE), FRAME, seconds)


class MasterEffectTest(unittest.TestCase):
    def test_starts_on_its_sound_fades_to_silence_and_is_frame_aligned(self):
        for lead in (0.0, 0.004, 0.05):
            x = sounds.master_effect(tone(0.3, lead))
            self.assertLess(sounds.first_sound(x, 0.01), 40, lead)  # within the 32-sample fade-in
            self.assertAlmostEqual(np.max(np.abs(x)), sounds.EFFECT_PEAK, places=3)
            self.assertEqual((len(x) + ENCODER_DELAY) % FRAME, 0, lead)
            sound = np.nonzero(np.abs(x) > 0)[0]
            self.assertGreaterEqual(len(x) - 1 - sound[-1], 64, "silence after the fade")
            # a fade, not a cut: the last millisecond is under -40 dB of the peak,
            # the tone 40 ms before the end is still near full
            end = x[sound[-1] - int(0.001 * RATE) : sound[-1] + 1]
            self.assertLess(np.max(np.abs(end)), sounds.EFFECT_PEAK * 10 ** (-40 / 20), lead)
            before = x[sound[-1] - int(0.045 * RATE) : sound[-1] - int(0.035 * RATE)]
            self.assertGreater(np.max(np.abs(before)), sounds.EFFECT_PEAK * 0.9, lead)


class MasterMusicTest(unittest.TestCase):
    def test_level_is_set_and_peaks_are_held(self):
        rng = np.random.default_rng(1)
        x = rng.standard_normal(RATE) * 0.1
        x[1000] = 3.0  # a spike the soft knee must hold
        y = sounds.master_music(x.copy())
        self.assertLessEqual(np.max(np.abs(y)), sounds.MUSIC_PEAK)
        rms = 20 * np.log10(np.sqrt(np.mean(y**2)))
        self.assertAlmostEqual(rms, sounds.MUSIC_RMS_DB, delta=0.5)


class MixTest(unittest.TestCase):
    def results(self, music_peak, effect_peaks):
        r = {"game_bgm": {"peak_linear": music_peak, "mpg123_lead_ms": 0.0, "mpg123_extra": 0}}
        for name, peak in effect_peaks.items():
            r[name] = {"peak_linear": peak, "mpg123_lead_ms": 0.0, "mpg123_extra": 0}
        return r

    def test_music_plus_any_one_effect_over_minus_one_dbfs_is_a_problem(self):
        cases = [
            # music peak, effect peaks, effects named in the problems
            (0.27, {"game_get": 0.72, "game_cat": 0.72}, []),
            (0.40, {"game_get": 0.72, "game_cat": 0.30}, ["game_get"]),
            (0.60, {"game_get": 0.40, "game_cat": 0.20}, ["game_get"]),
            (0.90, {"game_get": 0.01}, ["game_get"]),
        ]
        for music, effects, bad in cases:
            problems = sounds.check_goals(self.results(music, effects))
            named = sorted(n for n in effects if any("+ %s " % n in p for p in problems))
            self.assertEqual(named, sorted(bad), (music, effects, problems))

    def test_a_late_start_or_an_inexact_loop_is_a_problem(self):
        r = self.results(0.27, {"game_get": 0.72})
        self.assertEqual(sounds.check_goals(r), [])
        r["game_get"]["mpg123_lead_ms"] = 3.0
        r["game_bgm"]["mpg123_extra"] = 1152
        problems = sounds.check_goals(r)
        self.assertTrue(any("game_get" in p and "late" in p for p in problems), problems)
        self.assertTrue(any("game_bgm" in p and "exact length" in p for p in problems), problems)


class SeamTest(unittest.TestCase):
    def test_counts_the_quiet_run_across_the_seam(self):
        level = -20.0
        loud = tone(1.0) * 0.1  # -20 dBFS RMS, the music's level
        ms = RATE // 1000
        cases = [
            # silence at the end, at the start (ms), expected milliseconds
            (0, 0, 0),
            (480, 0, 480),
            (0, 52, 52),
            (4, 5, 9),
            (12, 0, 12),
        ]
        for end, start, expected in cases:
            loop = np.concatenate([np.zeros(start * ms), loud, np.zeros(end * ms)])
            self.assertAlmostEqual(sounds.seam_silence_ms(loop, level), expected, delta=1, msg=(end, start))

    def test_quiet_sound_is_not_silence_but_a_faint_hiss_is(self):
        loud = tone(1.0) * 0.1
        soft = tone(0.02) * 0.1 * 10 ** (-30 / 20)  # 30 dB under the music: still heard
        hiss = tone(0.02) * 0.1 * 10 ** (-50 / 20)  # 50 dB under: silence
        self.assertLessEqual(sounds.seam_silence_ms(np.concatenate([loud, soft]), -20.0), 1)
        self.assertGreaterEqual(sounds.seam_silence_ms(np.concatenate([loud, hiss]), -20.0), 19)

    def test_a_gap_at_the_seam_or_an_effect_too_close_to_the_music_is_a_problem(self):
        def results(seam_ms, get_rms, tail_rms):
            r = {
                "game_bgm": {
                    "peak_linear": 0.2,
                    "mpg123_lead_ms": 0.0,
                    "mpg123_extra": 0,
                    "rms": -25.0,
                    "seam_source_ms": 0.0,
                    "seam_mpg123_ms": seam_ms,
                    "seam_sox_ms": 0.0,
                }
            }
            for name, rms in (("game_get", get_rms), ("game_tail", tail_rms)):
                r[name] = {"peak_linear": 0.5, "mpg123_lead_ms": 0.0, "mpg123_extra": 0, "rms": rms}
            return r

        gain = 20 * np.log10(sounds.EFFECTS_VOLUME)
        ok_get = -25.0 + sounds.CAPTURE_OVER_MUSIC_DB - gain + 0.1
        ok_tail = -25.0 + sounds.OVER_MUSIC_DB - gain + 0.1
        self.assertEqual(sounds.check_goals(results(0.0, ok_get, ok_tail)), [])
        cases = [
            (results(11.0, ok_get, ok_tail), "silence at the loop's seam in mpg123"),
            (results(0.0, ok_get - 1.0, ok_tail), "game_get"),  # 6 dB is not enough for it
            (results(0.0, ok_get, ok_tail - 0.5), "game_tail"),
            (results(0.0, ok_get, ok_get + 1.0), "not the clearest"),  # the tail louder than the capture
        ]
        for r, expected in cases:
            problems = sounds.check_goals(r)
            self.assertEqual(len(problems), 1, problems)
            self.assertIn(expected, problems[0])


class LagTest(unittest.TestCase):
    def test_finds_how_late_a_decoded_copy_starts(self):
        src = sounds.master_effect(tone(0.2, freq=210.0))  # periodic: every period matches a little
        for late in (0, 1, 1105, 2257):
            decoded = np.concatenate([np.zeros(late), src * 0.98])
            self.assertEqual(sounds.lag(src, decoded), late)


class HarmonyTest(unittest.TestCase):
    def test_the_second_voice_is_a_sixth_below_in_f_major(self):
        cases = {"F5": "A4", "A5": "C5", "C6": "E5", "D6": "F5", "Bb5": "D5", "G5": "Bb4", "E5": "G4", "C5": "E4"}
        for note, below in cases.items():
            self.assertAlmostEqual(sounds.sixth_below(note), sounds.note_freq(below), places=6, msg=note)


if __name__ == "__main__":
    unittest.main()
