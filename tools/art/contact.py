"""Plays the game in tobrix-sim at 320x480 and 640x1136 and lays the
screenshots of every screen and state out on one contact sheet per size, to
check the art by eye as a player sees it.

    /usr/bin/python3 tools/art/contact.py SIM [--player TOBRIX] [--out DIR] [--shots DIR]
        SIM      the tobrix-sim executable
        --player the desktop player: its window on two screen sizes under
                 Xvfb goes on a third sheet, contact-desktop.png
        --out    where the sheets go (default: this folder)
        --shots  keep the single screenshots there (default: a temporary folder)

The sim is driven through a pipe: after each step the script asks for the
game's `state` and chooses the next drag from it (the lowest treat), so the
run is a fixed function of the seed and the same every time.
"""

import argparse
import json
import os
import subprocess
import tempfile

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = 7
COLUMNS = 8


class Sim:
    def __init__(self, exe, options, shots):
        os.makedirs(shots, exist_ok=True)
        self.shots = shots
        self.names = []
        # stdbuf: the sim's output is line-buffered so each answer can be read.
        self.p = subprocess.Popen(
            ["stdbuf", "-oL", exe, "--seed", str(SEED)] + options,
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            text=True,
            cwd=shots,
        )
        self.log = []

    def send(self, line):
        """Runs one command; returns the output lines it caused and the state after it."""
        self.p.stdin.write(line + "\nstate\n")
        self.p.stdin.flush()
        out = []
        while True:
            got = self.p.stdout.readline()
            if not got:
                raise RuntimeError("tobrix-sim stopped after: " + line + "\n" + "".join(out))
            if got.startswith("state: "):
                self.log += out
                return out, json.loads(got[7:])
            out.append(got)

    def shot(self, name, caption):
        self.send("shot %s.png" % name)
        self.names.append((name, caption))

    def wait_for(self, needle, step=0.05, limit=120.0):
        """Runs in steps until an output line contains needle."""
        t = 0.0
        while t < limit:
            out, state = self.send("wait %g" % step)
            if any(needle in line for line in out):
                return state
            t += step
        raise RuntimeError("no %r within %g s" % (needle, limit))

    def close(self):
        self.p.stdin.write("quit\n")
        self.p.stdin.close()
        self.p.wait()


def lowest_treat(state, bottom):
    """The lowest treat still above the rug (one dropped there stays)."""
    items = [i for i in state["game"]["items"] if i["y"] > bottom + 50]
    return min(items, key=lambda i: (i["y"], i["x"])) if items else None


def capture(sim, bottom, speed):
    """Drags the lowest treat straight down past the capture line."""
    _, state = sim.send("frames 1")
    item = lowest_treat(state, bottom)
    if item is None:
        return state
    x, y = round(item["x"]), round(item["y"])
    end = bottom + 30
    _, state = sim.send("drag %d %d %d %d %g" % (x, y, x, end, (y - end) / speed))
    return state


def slow_drag(sim, item, bottom, speed, after_frame):
    """Drags `item` straight down past the capture line one move a frame;
    after each frame after_frame(k, steps, state) answers whether to let go
    there. Returns the state after the touch."""
    x, y = round(item["x"]), round(item["y"])
    end = bottom + 30
    steps = max(2, round((y - end) / speed * 60))
    sim.send("down %d %d" % (x, y))
    for k in range(1, steps + 1):
        at = round(y + (end - y) * k / steps)
        sim.send("move %d %d" % (x, at))
        _, state = sim.send("frames 1")
        if after_frame(k, steps, state):
            break
    _, state = sim.send("up %d %d" % (x, at))
    return state


def held_capture(sim, bottom, speed, shot):
    """Like capture, one move a frame, with a shot of the treat held halfway."""
    _, state = sim.send("frames 1")

    def shot_halfway(k, steps, _):
        if k == steps * 3 // 5:
            shot()
        return False

    slow_drag(sim, lowest_treat(state, bottom), bottom, speed, shot_halfway)


def careful_capture(sim, bottom, speed):
    """Drags the lowest treat down one move a frame while the cat sleeps,
    letting go as soon as it is not asleep (a visitor woke it); returns the
    state after the touch."""
    _, state = sim.send("frames 1")
    item = lowest_treat(state, bottom)
    if item is None or state["game"]["cat"] != "sleep":
        return state
    return slow_drag(sim, item, bottom, speed, lambda k, steps, state: state["game"]["cat"] != "sleep")


def play_to_the_fly(exe, size, shots_dir, sim_before):
    """A second endless game on a fresh data folder, played with care to level
    6, whose first fly comes a second after the level begins."""
    w, h = size
    tall = h * 2 > w * 3
    bottom = 44 if tall else 0
    options = ["--platform", "iphone", "--frame", "%dx%d" % size] if tall else []
    sim = Sim(exe, options, sim_before.shots)
    at = lambda x, y: "%d %d" % (x, y + bottom)  # noqa: E731
    sim.send("frames 10")
    sim.send("tap " + at(160, 138))
    sim.send("wait 1")
    sim.send("tap " + at(160, 180))
    sim.send("wait 1")
    sim.send("tap " + at(160, 87))  # the how-to screen again: a fresh data folder
    sim.send("wait 5")
    while True:
        state = careful_capture(sim, bottom, 80)
        if state["game"]["state"] != "playing":
            raise RuntimeError("the game ended on the way to the fly")
        if state["game"]["level"] >= 6:
            break
        sim.send("wait 0.2")
    sim.send("wait 1.9")  # shown a second after the level began, it lands two seconds later
    sim.shot("fly", "the fly (level 6)")
    sim.wait_for("playEffect game_fly")
    sim.send("frames 6")
    sim.shot("fly-lands", "the fly lands")
    sim.close()
    sim_before.names += sim.names
    return sim_before


def play(exe, size, shots_dir):
    w, h = size
    tall = h * 2 > w * 3  # the 320 x 568 design area of the tall phone
    bottom = 44 if tall else 0  # design y of the 320 x 480 area's bottom edge
    options = ["--platform", "iphone", "--frame", "%dx%d" % size] if tall else []
    sim = Sim(exe, options, os.path.join(shots_dir, "%dx%d" % size))
    at = lambda x, y: "%d %d" % (x, y + bottom)  # noqa: E731
    sim.send("frames 10")
    sim.shot("title", "title")
    sim.send("tap " + at(160, 138))
    sim.send("wait 1")
    sim.shot("mode", "mode select")
    sim.send("tap " + at(160, 180))  # ENDLESS; the first game shows how to play
    sim.send("wait 1")
    sim.shot("howto", "how to play")
    sim.send("tap " + at(160, 87))
    sim.send("wait 0.3")
    sim.shot("ready", "ready")
    sim.send("wait 4.5")
    sim.shot("pile", "the pile")
    held_capture(sim, bottom, 80, lambda: sim.shot("held", "a treat held"))
    sim.send("frames 4")
    sim.shot("capture1", "capture +4 frames")
    sim.send("frames 8")
    sim.shot("capture2", "capture +12 frames")
    # A quick pull stirs the cat without waking it.
    sim.send("wait 0.5")
    _, state = sim.send("frames 1")
    item = max(state["game"]["items"], key=lambda i: (i["y"], i["x"]))
    x, y = round(item["x"]), round(item["y"])
    sim.send("drag %d %d %d %d 0.08" % (x, y, x, y - 50))
    sim.send("wait 0.3")
    sim.shot("stir1", "stirring 0.3 s")
    sim.send("wait 0.4")
    sim.shot("stir2", "stirring 0.7 s")
    sim.send("wait 3")
    # Ten treats bring the birds; the first call comes a second later.
    while True:
        state = capture(sim, bottom, 80)
        sim.send("wait 0.3")
        if state["game"]["state"] != "playing":
            raise RuntimeError("the game ended while collecting treats")
        if state["game"]["score"] >= 10:
            break
    birds = {}
    while len(birds) < 2:
        state = sim.wait_for("playEffect game_c")  # crow or chicken
        name = "crow" if any("game_crow" in line for line in sim.log[-3:]) else "chicken"
        sim.send("frames 6")
        if name not in birds:
            sim.shot(name, name + "'s call")
            if not birds:
                sim.shot("awake", "awake (the call woke it)")
            birds[name] = True
        sim.send("wait 2")
    sim.send("tap " + at(32, 400 + bottom))  # the pause button hangs from the top
    sim.send("wait 1")
    sim.shot("pause", "pause")
    sim.send("tap " + at(80, 36))  # RESUME
    sim.send("wait 1")
    # A pull far too fast: caught, the punch.
    _, state = sim.send("frames 1")
    item = lowest_treat(state, bottom)
    x, y = round(item["x"]), round(item["y"])
    sim.send("drag %d %d %d %d 0.05" % (x, y, x, y - 60))
    for k, t in enumerate((0.15, 0.35, 0.6)):
        sim.send("wait %g" % (t - (0.15, 0.35, 0.6)[k - 1] if k else t))
        sim.shot("punch%d" % (k + 1), "caught +%g s" % t)
    sim.send("wait 4")
    sim.shot("result", "result")
    # Back to the title for a short game: its timer joins the HUD.
    sim.send("tap " + at(90, 28))  # TITLE
    sim.send("wait 1")
    sim.send("tap " + at(160, 138))
    sim.send("wait 1")
    sim.send("tap " + at(160, 262))  # SHORT (the how-to screen is not shown again)
    sim.send("wait 5.5")
    sim.shot("short", "short game")
    sim.close()
    return sim


def sheet(sim, size, path, scale=None, columns=COLUMNS):
    """The shots side by side with their captions; `size` is each shot's
    (largest) size, drawn at `scale` (half for the tall phone)."""
    w, h = size
    if scale is None:
        scale = 0.5 if w > 320 else 1.0
    cw, ch = int(w * scale), int(h * scale)
    cap = 18
    n = len(sim.names)
    rows = (n + columns - 1) // columns
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, columns * (cw + 8) + 8, rows * (ch + cap + 8) + 8)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.15, 0.15, 0.17)
    ctx.paint()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(12)
    for i, (name, caption) in enumerate(sim.names):
        x = 8 + (i % columns) * (cw + 8)
        y = 8 + (i // columns) * (ch + cap + 8)
        img = cairo.ImageSurface.create_from_png(os.path.join(sim.shots, name + ".png"))
        ctx.save()
        ctx.translate(x, y + cap)
        ctx.scale(scale, scale)
        ctx.set_source_surface(img, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.9, 0.9, 0.9)
        ctx.move_to(x + 2, y + 13)
        ctx.show_text(caption)
    surf.write_to_png(path)


# The desktop window on a 768-pixel laptop screen and a 1080-pixel one: the
# size it chooses, the share notice on the title, a game.
DESKTOP_SCRIPT = """frames 10
wait 2.5
tap 280 200
wait 0.5
shot title-share.png
wait 2
tap 160 138
wait 1
tap 160 180
wait 1
tap 160 87
wait 4.5
shot game.png
"""


class Shots:
    def __init__(self, folder):
        self.shots, self.names = folder, []


def desktop(player, shots_dir):
    out = Shots(os.path.join(shots_dir, "desktop"))
    os.makedirs(out.shots, exist_ok=True)
    with open(os.path.join(out.shots, "run.script"), "w") as f:
        f.write(DESKTOP_SCRIPT)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    for screen in ("1366x768", "1920x1080"):
        log = subprocess.run(
            [
                "xvfb-run",
                "-a",
                "-s",
                "-screen 0 %sx24" % screen,
                player,
                "--seed",
                "7",
                "--data",
                os.path.join(out.shots, "data-" + screen),
                "--opener",
                "true",
                "--script",
                "run.script",
            ],
            cwd=out.shots,
            env=env,
            capture_output=True,
            text=True,
            check=True,
        ).stdout
        size = [ln for ln in log.splitlines() if ln.startswith("DesktopPlatform: window ")]
        size = size[0].split()[2] if size else "?"
        for shot, what in (("title-share", "share notice"), ("game", "a game")):
            name = "%s-%s" % (screen, shot)
            os.rename(os.path.join(out.shots, shot + ".png"), os.path.join(out.shots, name + ".png"))
            out.names.append((name, "%s: %s, %s" % (screen, size, what)))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sim")
    ap.add_argument("--player")
    ap.add_argument("--out", default=HERE)
    ap.add_argument("--shots")
    args = ap.parse_args()
    exe = os.path.abspath(args.sim)
    with tempfile.TemporaryDirectory() as tmp:
        shots = os.path.abspath(args.shots) if args.shots else tmp
        for size in ((320, 480), (640, 1136)):
            sim = play_to_the_fly(exe, size, shots, play(exe, size, shots))
            path = os.path.join(os.path.abspath(args.out), "contact-%dx%d.png" % size)
            sheet(sim, size, path)
            print("%s: %d screens" % (os.path.relpath(path), len(sim.names)))
        if args.player:
            shots_of = desktop(os.path.abspath(args.player), shots)
            path = os.path.join(os.path.abspath(args.out), "contact-desktop.png")
            sheet(shots_of, (640, 960), path, scale=0.5, columns=4)
            print("%s: %d windows" % (os.path.relpath(path), len(shots_of.names)))


if __name__ == "__main__":
    main()
