"""The game's music and sound effects, synthesised from scratch (numpy) and
encoded to MP3 with lame. Mono, 44.1 kHz."""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
rng = np.random.default_rng(20240601)


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env_adsr(n, a=0.005, d=0.05, s=0.6, r=0.1):
    e = np.ones(n) * s
    ia, idd, ir = int(a * RATE), int(d * RATE), int(r * RATE)
    ia = max(ia, 1)
    e[:ia] = np.linspace(0, 1, ia)
    e[ia:ia + idd] = np.linspace(1, s, len(e[ia:ia + idd]))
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
        out += amp * np.sin(2 * np.pi * freq * mult * t) * np.exp(-t / (tau / mult ** 0.5))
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
    for k in range(3):   # a clap is a few quick slaps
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
    src = 2 * (phase % 1.0) - 1.0          # sawtooth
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

    v = voice(pitch, ((900, 5, 1.0), (1700, 6, 0.7), (3000, 8, 0.3)), secs,
              vibrato=(11, 0.03), rough=0.35)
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

        v = voice(pitch, ((1100, 3, 1.0), (1900, 4, 0.8), (2900, 5, 0.4)), secs,
                  vibrato=(38, 0.05), rough=0.9)
        e = np.minimum(1, np.arange(n) / (0.02 * RATE)) * np.minimum(1, (n - np.arange(n)) / (0.08 * RATE))
        place(out, v * e, at)
    return out


def s_chicken():
    out = np.zeros(int(1.1 * RATE))
    for at, secs, p, g in ((0.0, 0.12, 620, 0.8), (0.16, 0.11, 660, 0.8),
                           (0.34, 0.5, 700, 1.0)):
        n = int(secs * RATE)

        def pitch(t, p=p, secs=secs):
            return p + 380 * np.sin(np.pi * np.minimum(1, t / secs * 1.6)) * (t < secs)

        v = voice(pitch, ((850, 4, 1.0), (1500, 5, 0.6), (2600, 6, 0.3)), secs,
                  vibrato=(24, 0.04), rough=0.4)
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
    tone = (np.sin(2 * np.pi * freq * t) * np.exp(-t / 0.35)
            + 0.35 * bright * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-t / 0.12)
            + 0.12 * bright * np.sin(2 * np.pi * 4 * freq * t) * np.exp(-t / 0.05))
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


def s_bgm():
    """A tip-toeing tune in F major, 100 beats a minute, 10 bars of 4 beats
    (24 s). The sound that rings past the end is folded back onto the start
    so the loop has no seam."""
    beat = 0.6
    bars = 10
    length = bars * 4 * beat
    out = np.zeros(int((length + 2.0) * RATE))
    # melody: (beat position, note, beats long); eighth-note steps
    melody_bars = [
        "F5 . A5 . C6 . A5 . | G5 . . . E5 . . .",
        "F5 . A5 . C6 . D6 . | C6 . . . . . . .",
        "Bb5 . A5 . G5 . F5 . | G5 . A5 . G5 . . .",
        "E5 . F5 . G5 . C5 . | F5 . . . . . . .",
        "A5 . . C6 A5 . F5 . | G5 . . . . . . .",
    ]
    tokens = []
    for line in melody_bars:
        for half in line.split("|"):
            tokens += half.split()
    for i, tok in enumerate(tokens):
        if tok == ".":
            continue
        at = i * beat / 2
        place(out, pluck(note_freq(tok), 1.2) * 0.32, at)
        place(out, pluck(note_freq(tok) * 2, 0.5, 0.5) * 0.05, at + 0.01)
    # tip-toe bass and off-beat chords
    chords = ["F", "C", "F", "Bb", "Bb", "C", "C", "F", "F", "C"]
    roots = {"F": ("F2", ("A3", "C4", "F4")), "C": ("C3", ("G3", "C4", "E4")),
             "Bb": ("Bb2", ("Bb3", "D4", "F4"))}
    for bar, ch in enumerate(chords):
        root, triad = roots[ch]
        fifth = note_freq(root) * 1.5
        for b in range(4):
            at = (bar * 4 + b) * beat
            f = note_freq(root) if b % 2 == 0 else fifth
            place(out, soft_bass(f, 0.6) * 0.42, at)
            for n in triad:
                place(out, pluck(note_freq(n), 0.35, 0.3) * 0.07, at + beat / 2)
    # brushed hat on the off-beats
    hat_n = int(0.05 * RATE)
    for k in range(bars * 8):
        if k % 2 == 1:
            h = bandpass(rng.standard_normal(hat_n), 7000, q=1.5) * decay(hat_n, 0.012)
            place(out, h * 0.22, k * beat / 2)
    n = int(length * RATE)
    loop = out[:n].copy()
    loop[: len(out) - n] += out[n:]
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


def write_wav(path, x):
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def build_all(out_dir):
    sizes = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in SOUNDS.items():
            x = make()
            if name == "game_bgm":
                x = normalise(x, 0.7)
                bitrate = "96"
            else:
                x = fade(normalise(x, 0.78))
                bitrate = "64"
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, x)
            mp3 = os.path.join(out_dir, name + ".mp3")
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", bitrate,
                            "--resample", "44.1", "--noreplaygain", wav, mp3], check=True)
            sizes[name] = (len(x) / RATE, os.path.getsize(mp3))
    return sizes
