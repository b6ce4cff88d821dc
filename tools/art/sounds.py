"""The game's music and sound effects, synthesised from scratch (numpy),
mastered and encoded to MP3 with lame (mono, 44.1 kHz), then measured
decoded two ways: by mpg123, which honours the encoder's gapless tag, and by
libmad through sox, which does not and plays the tag's frame and the
encoder delay as silence.

Mastering: effects peak at EFFECT_PEAK; the game plays them at 0.8 and the
music at full volume, so the music is set about 6 dB below them and its
peaks are held low enough that the music plus any one effect stays under
-1 dBFS. Every file starts on its first sound and fades to zero at its end,
and its length n makes n + ENCODER_DELAY whole MP3 frames, so that a
decoder ignoring the tag neither pads the end nor drops part of it."""

import os
import subprocess
import tempfile
import wave
from collections import OrderedDict

import numpy as np

RATE = 44100
rng = np.random.default_rng(20240601)

FRAME = 1152  # samples in an MPEG-1 Layer III frame
ENCODER_DELAY = 576 + 529  # lame's look-ahead plus the decoder's filter bank delay
EFFECTS_VOLUME = 0.8  # the game's effects volume (the music plays at 1.0)
EFFECT_PEAK = 0.72  # -2.9 dBFS
MUSIC_RMS_DB = -25.0  # about 8 dB under the effects as the game plays them
MUSIC_PEAK = 0.24  # -12.4 dBFS: 0.24 + 0.8 * 0.72 = 0.816 (-1.8 dBFS)
MIX_LIMIT_DB = -1.0
# The effects a player hears over the music, and how far above it (in-game
# loudness against the music's) each must sound; the capture, heard most,
# the clearest of them all.
OVER_MUSIC_DB = 6.0
CAPTURE_OVER_MUSIC_DB = 9.0
HEARD_OVER_MUSIC = (
    "cmm_click",
    "game_get",
    "game_cat",
    "game_crow",
    "game_chicken",
    "game_fly",
    "game_tail",
    "game_punch",
)
# Silence at the loop's seam: 1 ms blocks this far under the music's level
# count as silent; more than SEAM_SILENCE_MS of them in a row across the
# seam is a gap a player hears.
SILENCE_UNDER_MUSIC_DB = 40.0
SEAM_SILENCE_MS = 10.0


def loop_samples(seconds):
    """The smallest length n of at least `seconds` for which n + ENCODER_DELAY
    is a whole number of frames."""
    n = int(round(seconds * RATE))
    return n + (-(n + ENCODER_DELAY)) % FRAME


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env_adsr(n, a=0.005, d=0.05, s=0.6, r=0.1):
    e = np.ones(n) * s
    ia, idd, ir = int(a * RATE), int(d * RATE), int(r * RATE)
    ia = max(ia, 1)
    e[:ia] = np.linspace(0, 1, ia)
    e[ia : ia + idd] = np.linspace(1, s, len(e[ia : ia + idd]))
    if ir > 0:
        e[-ir:] *= np.linspace(1, 0, min(ir, n))
    return e


def decay(n, tau):
    return np.exp(-np.arange(n) / (tau * RATE))


def sweep_phase(f0, f1, n, curve=1.0):
    f = f0 + (f1 - f0) * np.linspace(0, 1, n) ** curve
    return 2 * np.pi * np.cumsum(f) / RATE


def onepole_lowpass(x, cutoff):
    """Simple one-pole low-pass; cutoff may be an array (per sample)."""
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc = (1 - a[i]) * x[i] + a[i] * acc
        y[i] = acc
    return y


def bandpass(x, centre, q=4.0):
    """Two-pole resonator (constant centre)."""
    w = 2 * np.pi * centre / RATE
    r = np.exp(-w / (2 * q))
    b1, b2 = 2 * r * np.cos(w), -r * r
    y = np.zeros_like(x)
    y1 = y2 = 0.0
    g = 1 - r
    for i in range(len(x)):
        v = g * x[i] + b1 * y1 + b2 * y2
        y2, y1 = y1, v
        y[i] = v
    return y


def bell(freq, seconds, tau=0.25, partials=((1, 1), (2.0, 0.4), (3.0, 0.2), (4.2, 0.12))):
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for mult, amp in partials:
        out += amp * np.sin(2 * np.pi * freq * mult * t) * np.exp(-t / (tau / mult**0.5))
    attack = np.minimum(1, t / 0.003)
    return out * attack


def place(buf, snd, at):
    i = int(at * RATE)
    end = min(len(buf), i + len(snd))
    buf[i:end] += snd[: end - i]


def normalise(x, peak=0.89):
    m = np.max(np.abs(x)) or 1
    return x * (peak / m)


def fade(x, fade_in=0.002, fade_out=0.01):
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


# ---------------------------------------------------------------- effects


def s_click():
    n = int(0.06 * RATE)
    t = np.arange(n) / RATE
    tone = np.sin(sweep_phase(1800, 900, n)) * decay(n, 0.012)
    tick = rng.standard_normal(n) * decay(n, 0.002) * 0.3
    return tone + tick


def arpeggio(freqs, step, tau=0.22, tail=0.35):
    out = np.zeros(int((len(freqs) * step + tail) * RATE))
    for i, f in enumerate(freqs):
        place(out, bell(f, step + tail, tau=tau), i * step)
    return out


def s_start():
    return arpeggio([523.25, 659.25, 783.99, 1046.5], 0.09)


def s_stop():
    return arpeggio([783.99, 622.25, 523.25, 392.0], 0.11)


def s_result_score():
    out = np.zeros(int(0.9 * RATE))
    for i in range(5):
        place(out, bell(1318.5 + i * 60, 0.3, tau=0.08) * 0.6, i * 0.07)
    place(out, bell(1567.98, 0.5, tau=0.25), 0.38)
    return out


def clap(brightness):
    n = int(0.09 * RATE)
    noise = rng.standard_normal(n)
    burst = np.zeros(n)
    for k in range(3):  # a clap is a few quick slaps
        i = int(k * 0.008 * RATE)
        burst[i:] += noise[: n - i] * decay(n - i, 0.006 if k < 2 else 0.02)
    return bandpass(burst, brightness, q=1.6)


def s_handclap():
    out = np.zeros(int(1.4 * RATE))
    times = np.sort(rng.uniform(0, 1.15, 38))
    for i, at in enumerate(times):
        gain = 0.6 + 0.4 * rng.random()
        if at > 0.9:
            gain *= (1.15 - at) / 0.25
        place(out, clap(rng.uniform(900, 1800)) * gain, at)
    return out


def s_get():
    out = np.zeros(int(0.6 * RATE))
    place(out, bell(1318.5, 0.5, tau=0.18), 0.0)
    place(out, bell(1975.5, 0.5, tau=0.22) * 0.9, 0.07)
    shimmer = rng.standard_normal(len(out)) * decay(len(out), 0.05) * 0.04
    return out + bandpass(shimmer, 6000, q=2)


def voice(pitch, formants, seconds, vibrato=(0, 0), rough=0.0):
    """A buzzy voice: a pulse train through formant resonators."""
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    f = pitch(t) if callable(pitch) else np.full(n, pitch)
    f = f * (1 + vibrato[1] * np.sin(2 * np.pi * vibrato[0] * t))
    phase = np.cumsum(f) / RATE
    src = 2 * (phase % 1.0) - 1.0  # sawtooth
    if rough:
        src += rough * rng.standard_normal(n)
    out = np.zeros(n)
    for fc, q, g in formants:
        out += g * bandpass(src, fc, q)
    return out


def s_cat():
    secs = 0.95

    def pitch(t):
        x = t / secs
        return 430 + 520 * np.sin(np.pi * np.minimum(1, x * 1.25)) ** 0.8 - 120 * x

    v = voice(pitch, ((900, 5, 1.0), (1700, 6, 0.7), (3000, 8, 0.3)), secs, vibrato=(11, 0.03), rough=0.35)
    n = len(v)
    e = np.minimum(1, np.arange(n) / (0.04 * RATE)) * np.minimum(1, (n - np.arange(n)) / (0.2 * RATE))
    hiss = bandpass(rng.standard_normal(n), 4500, q=1.5) * 0.25 * decay(n, 0.3)
    return v * e + hiss


def s_crow():
    out = np.zeros(int(1.05 * RATE))
    for at, secs, p in ((0.0, 0.36, 520), (0.5, 0.42, 480)):
        n = int(secs * RATE)

        def pitch(t, p=p, secs=secs):
            return p + 140 * np.sin(np.pi * t / secs) - 90 * (t / secs)

        v = voice(pitch, ((1100, 3, 1.0), (1900, 4, 0.8), (2900, 5, 0.4)), secs, vibrato=(38, 0.05), rough=0.9)
        e = np.minimum(1, np.arange(n) / (0.02 * RATE)) * np.minimum(1, (n - np.arange(n)) / (0.08 * RATE))
        place(out, v * e, at)
    return out


def s_chicken():
    out = np.zeros(int(1.1 * RATE))
    for at, secs, p, g in ((0.0, 0.12, 620, 0.8), (0.16, 0.11, 660, 0.8), (0.34, 0.5, 700, 1.0)):
        n = int(secs * RATE)

        def pitch(t, p=p, secs=secs):
            return p + 380 * np.sin(np.pi * np.minimum(1, t / secs * 1.6)) * (t < secs)

        v = voice(pitch, ((850, 4, 1.0), (1500, 5, 0.6), (2600, 6, 0.3)), secs, vibrato=(24, 0.04), rough=0.4)
        e = np.minimum(1, np.arange(n) / (0.01 * RATE)) * np.minimum(1, (n - np.arange(n)) / (0.05 * RATE))
        place(out, v * e * g, at)
    return out


def s_fly():
    secs = 1.2
    n = int(secs * RATE)
    t = np.arange(n) / RATE
    f = 210 + 25 * np.sin(2 * np.pi * 3.1 * t) + 12 * np.sin(2 * np.pi * 7.7 * t)
    phase = np.cumsum(f) / RATE
    saw = 2 * (phase % 1.0) - 1.0
    buzz = bandpass(saw, 1200, q=1.2) + 0.4 * bandpass(saw, 3000, q=2)
    swell = np.sin(np.pi * t / secs) ** 0.7 * (0.75 + 0.25 * np.sin(2 * np.pi * 1.4 * t))
    return buzz * swell


def s_tail():
    secs = 0.38
    n = int(secs * RATE)
    x = np.linspace(0, 1, n)
    noise = rng.standard_normal(n)
    cutoff = 500 + 5000 * np.sin(np.pi * x) ** 2
    swish = onepole_lowpass(noise, cutoff) - onepole_lowpass(noise, cutoff * 0.25)
    return swish * np.sin(np.pi * x) ** 1.5


def s_punch():
    secs = 0.45
    n = int(secs * RATE)
    body = np.sin(sweep_phase(140, 42, n, 0.5)) * decay(n, 0.11)
    smack = onepole_lowpass(rng.standard_normal(n), 2500) * decay(n, 0.02) * 1.2
    return np.tanh(2.2 * (body + smack))


# ---------------------------------------------------------------- music


def pluck(freq, seconds, bright=1.0):
    """A soft plucked string / marimba mix."""
    t = t_axis(seconds)
    tone = (
        np.sin(2 * np.pi * freq * t) * np.exp(-t / 0.35)
        + 0.35 * bright * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-t / 0.12)
        + 0.12 * bright * np.sin(2 * np.pi * 4 * freq * t) * np.exp(-t / 0.05)
    )
    return tone * np.minimum(1, t / 0.004)


def soft_bass(freq, seconds):
    t = t_axis(seconds)
    tone = np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(2 * np.pi * 2 * freq * t)
    return tone * np.exp(-t / 0.45) * np.minimum(1, t / 0.01)


def note_freq(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + (octave - 4) * 12) / 12.0)


# Roots (bass) and the off-beat chord of each harmony.
HARMONY = {
    "F": ("F2", ("A3", "C4", "F4")),
    "C": ("C3", ("G3", "C4", "E4")),
    "Bb": ("Bb2", ("Bb3", "D4", "F4")),
    "Dm": ("D3", ("A3", "D4", "F4")),
    "Am": ("A2", ("A3", "C4", "E4")),
    "Gm": ("G2", ("G3", "Bb3", "D4")),
}

# Four sections of eight bars: the tune, a minor-key answer, the tune again
# with a second voice and busier hat, and a sparse bridge that turns back to
# F. Melody in eighth notes, "." holds; one harmony per bar.
SECTIONS = [
    (
        "tune",
        "F C F F Bb C C F",
        [
            "F5 . A5 . C6 . A5 .",
            "G5 . . . E5 . . .",
            "F5 . A5 . C6 . D6 .",
            "C6 . . . . . . .",
            "Bb5 . A5 . G5 . F5 .",
            "G5 . A5 . G5 . . .",
            "E5 . F5 . G5 . C5 .",
            "F5 . . . . . . .",
        ],
    ),
    (
        "answer",
        "Dm Am Bb C Dm Am Bb C",
        [
            "D5 E5 F5 . A5 . F5 .",
            "E5 . C5 . E5 . . .",
            "D5 . F5 . Bb5 . A5 .",
            "G5 . . . C5 . . .",
            "D5 E5 F5 . A5 . D6 .",
            "C6 . A5 . E5 . . .",
            "F5 . G5 . A5 . Bb5 .",
            "C6 . . . G5 . E5 .",
        ],
    ),
    (
        "tune2",
        "F C F F Bb C C F",
        [
            "F5 . A5 . C6 . A5 .",
            "G5 . . . E5 . . .",
            "F5 . A5 . C6 . D6 .",
            "C6 . D6 C6 A5 . F5 .",
            "Bb5 . A5 . G5 . F5 .",
            "G5 . A5 . Bb5 . G5 .",
            "E5 . F5 . G5 . C5 .",
            "F5 . . . . . . .",
        ],
    ),
    (
        "bridge",
        "Bb C Am Dm Gm C F C",
        [
            "D6 . . . C6 . . .",
            "Bb5 . . . A5 . G5 .",
            "A5 . . . E5 . . .",
            "F5 . . . . . . .",
            "G5 . Bb5 . D6 . Bb5 .",
            "C6 . . . E5 . G5 .",
            "F5 . A5 . C6 . A5 .",
            "G5 . . . C5 . E5 .",
        ],
    ),
]
BEAT = 0.6  # 100 beats a minute
BGM_BARS = 32  # 76.8 s


F_MAJOR = ("F", "G", "A", "Bb", "C", "D", "E")


def sixth_below(name):
    """The note of F major a sixth under `name` (a third up, an octave down)."""
    pitch, octave = name[:-1], int(name[-1])
    i = F_MAJOR.index(pitch)
    up = F_MAJOR[(i + 2) % 7]
    # F major's octave numbers change at C: going up past B into C adds one
    up_octave = octave + (1 if F_MAJOR.index(up) >= 4 and i < 4 else 0)
    return note_freq("%s%d" % (up, up_octave - 1))


def hat(gain):
    n = int(0.05 * RATE)
    return bandpass(rng.standard_normal(n), 7000, q=1.5) * decay(n, 0.012) * gain


def s_bgm():
    """A tip-toeing tune in F major, 32 bars of 4 beats (76.8 s) in four
    sections. The last bar plays on to its end and leads into the first note,
    which sounds at the very first sample; what rings past the end is folded
    back onto the start, so the loop plays on without a gap. The length is a
    frame-aligned loop length."""
    length = loop_samples(BGM_BARS * 4 * BEAT)
    out = np.zeros(length + int(3.0 * RATE))
    bar_len = 4 * BEAT

    def at(bar, beats):
        return bar * bar_len + beats * BEAT

    bar = 0
    for kind, chords, lines in SECTIONS:
        for i, (chord, line) in enumerate(zip(chords.split(), lines)):
            for k, tok in enumerate(line.split()):
                if tok == ".":
                    continue
                f = note_freq(tok)
                place(out, pluck(f, 1.2) * 0.32, at(bar, k / 2))
                place(out, pluck(f * 2, 0.5, 0.5) * 0.05, at(bar, k / 2) + 0.01)
                if kind == "tune2":  # a second voice a sixth below, in the key
                    place(out, pluck(sixth_below(tok), 0.9, 0.6) * 0.13, at(bar, k / 2) + 0.015)
            root, triad = HARMONY[chord]
            rf = note_freq(root)
            if kind == "bridge" and i < 4:
                place(out, soft_bass(rf, 2.2) * 0.42, at(bar, 0))
                place(out, bell(rf * 4, 1.5, tau=0.5) * 0.05, at(bar, 0))
            else:
                for b in range(4):
                    f = rf if b % 2 == 0 else rf * 1.5
                    place(out, soft_bass(f, 0.6) * 0.42, at(bar, b))
                    if kind == "answer" and b == 3:
                        place(out, soft_bass(rf * 2, 0.3) * 0.25, at(bar, 3.5))
                    for n in triad:
                        place(out, pluck(note_freq(n), 0.35, 0.3) * 0.07, at(bar, b + 0.5))
            if kind == "tune2":
                place(out, bell(rf * 8, 1.2, tau=0.4) * 0.04, at(bar, 0))
            # brushed hat: off-beats, every eighth in the second tune, none early in the bridge
            for e in range(8):
                if kind == "bridge" and i < 4:
                    continue
                if e % 2 == 1:
                    place(out, hat(0.22), at(bar, e / 2))
                elif kind == "tune2":
                    place(out, hat(0.1), at(bar, e / 2))
                elif kind == "answer" and e in (2, 6):
                    place(out, hat(0.07), at(bar, e / 2 + 0.25))
            bar += 1
    loop = out[:length].copy()
    loop[: len(out) - length] += out[length:]
    return loop


SOUNDS = {
    "cmm_click": s_click,
    "game_start": s_start,
    "game_stop": s_stop,
    "game_result_score": s_result_score,
    "game_handclap": s_handclap,
    "game_get": s_get,
    "game_cat": s_cat,
    "game_crow": s_crow,
    "game_chicken": s_chicken,
    "game_fly": s_fly,
    "game_tail": s_tail,
    "game_punch": s_punch,
    "game_bgm": s_bgm,
}

# Effects lifted against their peak so that they stand clear of the music.
DRIVE = {"cmm_click": 1.5, "game_get": 2.3, "game_tail": 2.2}


def saturate(x, drive):
    """A soft clip that raises a sound's loudness against its peak: drive 1
    leaves it as it is, 3 lifts its quiet parts by about 6 dB."""
    if drive <= 1.0:
        return x
    x = normalise(x, 1.0)
    return np.tanh(drive * x) / np.tanh(drive)


def master_effect(x, drive=1.0):
    """Starts on the first sound, is saturated by `drive`, peaks at
    EFFECT_PEAK, ends in a raised-cosine fade to zero and is padded with
    silence to a frame-aligned length."""
    floor = np.max(np.abs(x)) * 10 ** (-50 / 20)
    x = x[int(np.argmax(np.abs(x) > floor)) :].copy()
    x = normalise(saturate(x, drive), EFFECT_PEAK)
    n_in = 32
    x[:n_in] *= np.linspace(0, 1, n_in)
    n_out = max(int(0.03 * RATE), int(0.1 * len(x)))
    x[-n_out:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, n_out))
    # at least 64 samples of silence at the end: libmad may stop a little early
    out = np.zeros(loop_samples((len(x) + 64) / RATE))
    out[: len(x)] = x
    return out


def master_music(x):
    """Level to MUSIC_RMS_DB, then a soft knee holding the peaks under
    MUSIC_PEAK (memoryless, so the loop stays seamless)."""
    x = x * (10 ** (MUSIC_RMS_DB / 20) / np.sqrt(np.mean(x**2)))
    knee = 0.7 * MUSIC_PEAK
    over = np.abs(x) > knee
    room = MUSIC_PEAK - knee
    x[over] = np.sign(x[over]) * (knee + room * np.tanh((np.abs(x[over]) - knee) / room))
    return x


def write_wav(path, x):
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2") / 32768.0


def decode(mp3, tmp):
    """The file as mpg123 (gapless) and as libmad through sox decode it."""
    a, b = os.path.join(tmp, "mpg123.wav"), os.path.join(tmp, "sox.wav")
    subprocess.run(["mpg123", "-q", "-w", a, mp3], check=True)
    subprocess.run(["sox", "-V1", mp3, b], check=True)
    return read_wav(a), read_wav(b)


def db(v):
    return 20 * np.log10(max(v, 1e-9))


def first_sound(x, floor=1e-3):
    loud = np.nonzero(np.abs(x) > floor)[0]
    return int(loud[0]) if len(loud) else len(x)


def lag(src, decoded, most=2 * FRAME + ENCODER_DELAY + 64):
    """How many samples later than in src the sound comes in decoded: the
    offset at which the source's first 8192 samples, onset included, differ
    least from the decoded ones."""
    n = min(8192, len(src))
    piece = src[:n]
    window = decoded[: n + most]
    if len(window) < n:
        return 0
    cross = np.correlate(window, piece, "valid")
    energy = np.concatenate([[0.0], np.cumsum(window**2)])
    err = (energy[n:] - energy[:-n])[: len(cross)] - 2 * cross
    return int(np.argmin(err))


def measure(src, mp3, tmp):
    m, s = decode(mp3, tmp)
    loud = np.nonzero(np.abs(m) > 1e-3)[0]
    active = m[loud[0] : loud[-1] + 1] if len(loud) else m
    return {
        "seconds": len(src) / RATE,
        "bytes": os.path.getsize(mp3),
        "peak": db(np.max(np.abs(m))),
        "rms": db(np.sqrt(np.mean(active**2))),
        "mpg123_lead_ms": lag(src, m) * 1000 / RATE,
        "mpg123_extra": len(m) - len(src),
        "sox_lead_ms": lag(src, s) * 1000 / RATE,
        "sox_extra": len(s) - len(src),
        "peak_linear": float(np.max(np.abs(m))),
        "mpg123": m,
        "sox": s,
    }


def seam_silence_ms(loop, level_db):
    """Milliseconds of silence a player hears where `loop` wraps from its end
    to its start: the run of 1 ms blocks quieter than the music's level
    `level_db` less SILENCE_UNDER_MUSIC_DB that touches the seam, counted on
    both sides of it."""
    block = RATE // 1000
    floor = 10 ** ((level_db - SILENCE_UNDER_MUSIC_DB) / 20)

    def quiet_run(x):
        n = len(x) // block
        rms = np.sqrt(np.mean(x[: n * block].reshape(n, block) ** 2, axis=1))
        loud = np.nonzero(rms > floor)[0]
        return int(loud[0]) if len(loud) else n

    return float(quiet_run(loop[::-1]) + quiet_run(loop))


def seam(loop, m, s):
    """The seam's silence in the source, as mpg123 plays the file (gapless)
    and as libmad through sox decodes it once the lead a decoder ignoring the
    tag puts first (the tag frame and the encoder delay) is skipped."""
    level = db(np.sqrt(np.mean(loop**2)))
    lead = lag(loop, s)
    return {
        "seam_source_ms": seam_silence_ms(loop, level),
        "seam_mpg123_ms": seam_silence_ms(m, level),
        "seam_sox_ms": seam_silence_ms(s[lead : lead + len(loop)], level),
        "sox_gap_ms": (len(s) - len(loop)) * 1000 / RATE,
        "sox_lead_ms": lead * 1000 / RATE,
        "sox_kept_all": len(s) - lead >= len(loop),
    }


def build_all(out_dir):
    """Writes every sound; returns name -> measurements (see measure)."""
    results = OrderedDict()
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in SOUNDS.items():
            if name == "game_bgm":
                x = master_music(make())
                bitrate = "64"
            else:
                x = master_effect(make(), DRIVE.get(name, 1.0))
                bitrate = "64"
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, x)
            mp3 = os.path.join(out_dir, name + ".mp3")
            subprocess.run(
                ["lame", "--quiet", "-m", "m", "-b", bitrate, "--resample", "44.1", "--noreplaygain", wav, mp3],
                check=True,
            )
            results[name] = measure(x, mp3, tmp)
            if name != "game_bgm" and results[name]["peak_linear"] > EFFECT_PEAK * 1.01:
                # the codec overshoots on hard-edged sounds: bring the decoded peak down
                x = x * (EFFECT_PEAK / results[name]["peak_linear"])
                write_wav(wav, x)
                subprocess.run(
                    ["lame", "--quiet", "-m", "m", "-b", bitrate, "--resample", "44.1", "--noreplaygain", wav, mp3],
                    check=True,
                )
                results[name] = measure(x, mp3, tmp)
            if name == "game_bgm":
                results[name].update(seam(x, results[name]["mpg123"], results[name]["sox"]))
    return results


def mix_peaks(results):
    """name -> dBFS of the music's peak plus the effect's at the effects volume."""
    music = results["game_bgm"]["peak_linear"]
    return {name: db(music + EFFECTS_VOLUME * r["peak_linear"]) for name, r in results.items() if name != "game_bgm"}


def over_music(results):
    """name -> how many dB louder than the music each effect heard over it
    sounds in the game (RMS over its audible span, at the effects volume)."""
    music = results["game_bgm"]["rms"]
    return {name: results[name]["rms"] + db(EFFECTS_VOLUME) - music for name in HEARD_OVER_MUSIC if name in results}


def table(results):
    """The README's sound table (Markdown)."""
    music = results["game_bgm"]
    effects = [r for n, r in results.items() if n != "game_bgm"]
    in_game = sorted(r["rms"] + db(EFFECTS_VOLUME) for r in effects)
    median = in_game[len(in_game) // 2]
    mix = mix_peaks(results)
    over = over_music(results)
    rows = [
        "| Sound | Length | Size | Peak | Loudness (RMS) | In the game | Over the music "
        "| Music + it, peak | mpg123: lead, extra samples | libmad/sox: lead, extra samples |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for name, r in results.items():
        gain = 1.0 if name == "game_bgm" else EFFECTS_VOLUME
        heard = "%+.1f dB" % over[name] if name in over else ""
        rows.append(
            "| %s | %.2f s | %.1f KB | %.1f dBFS | %.1f dBFS | %.1f dB | %s | %s "
            "| %.1f ms, %d | %.1f ms, %d |"
            % (
                name + ".mp3",
                r["seconds"],
                r["bytes"] / 1000.0,
                r["peak"],
                r["rms"],
                r["rms"] + db(gain),
                heard,
                "" if name == "game_bgm" else "%.1f dBFS" % mix[name],
                r["mpg123_lead_ms"],
                r["mpg123_extra"],
                r["sox_lead_ms"],
                r["sox_extra"],
            )
        )
    rows.append("")
    rows.append(
        "Music %.1f dB below the effects' median loudness in the game (%.1f dB); "
        "every effect heard over the music at least %.1f dB above it (the capture "
        "%.1f dB); the loudest music + effect peak is %.1f dBFS (limit %.1f). Loop "
        "seam: %.0f ms of silence in the source, %.0f ms as mpg123 plays it (gapless, "
        "%d extra samples), %.0f ms as libmad/sox decodes it past its %.1f ms lead "
        "(the tag frame and the encoder delay, %d + %d samples, which a player that "
        "ignores the tag must skip), which %s (limit %.0f ms)."
        % (
            median - music["rms"],
            median,
            min(over.values()),
            over["game_get"],
            max(mix.values()),
            MIX_LIMIT_DB,
            music["seam_source_ms"],
            music["seam_mpg123_ms"],
            music["mpg123_extra"],
            music["seam_sox_ms"],
            music["sox_lead_ms"],
            FRAME,
            ENCODER_DELAY,
            "drops none of the end" if music["sox_kept_all"] else "drops part of the end",
            SEAM_SILENCE_MS,
        )
    )
    return "\n".join(rows)


def check_goals(results):
    """Problems with the mix, empty when it meets its goals."""
    problems = []
    for name, peak in mix_peaks(results).items():
        if peak > MIX_LIMIT_DB:
            problems.append("music + %s peaks at %.2f dBFS" % (name, peak))
    for name, r in results.items():
        if r["mpg123_lead_ms"] > 0.5:
            problems.append("%s: mpg123 starts %.1f ms late" % (name, r["mpg123_lead_ms"]))
    music = results["game_bgm"]
    if music["mpg123_extra"] != 0:
        problems.append("game_bgm: mpg123 does not decode the loop to its exact length")
    for key, decoder in (("seam_source_ms", "the source"), ("seam_mpg123_ms", "mpg123"), ("seam_sox_ms", "libmad/sox")):
        if music.get(key, 0.0) > SEAM_SILENCE_MS:
            problems.append("game_bgm: %.0f ms of silence at the loop's seam in %s" % (music[key], decoder))
    if "rms" in music:
        over = over_music(results)
        for name, level in over.items():
            goal = CAPTURE_OVER_MUSIC_DB if name == "game_get" else OVER_MUSIC_DB
            if level < goal:
                problems.append("%s: %.1f dB over the music in the game (goal %.1f)" % (name, level, goal))
        louder = [n for n in over if "game_get" in over and over[n] > over["game_get"]]
        if louder:
            problems.append("game_get: not the clearest effect over the music (%s louder)" % ", ".join(sorted(louder)))
    return problems
