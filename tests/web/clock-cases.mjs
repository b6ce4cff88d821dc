// The game's frame clock under a busy page, one body for both browsers:
// recording.test.mjs runs it in Chromium, firefox-desktop.test.mjs in Firefox.
// Every animation frame, the page's other work takes its time before the
// game's call-back runs: a little, or for some frames in a row 13 ms.
// A game played so is recorded with the display's steady step, as a game on a
// quiet page is, and still verifies natively at the score the page showed.
// And the time the page is hidden, no frame coming, is no step of the game.
// `open()` gives a game in `browser` (its name, for the test names), loaded to
// its first frame, closed after the test by whoever gave it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { playToAGame, playToGameOver, verifyNatively } from './helpers.mjs';

// In the page: each animation frame's first call-back is held back by a busy
// wait before it runs, in runs of a seeded length: a little (under 1 ms) or
// much (12.5 to 13.5 ms, so that the frame itself is not missed at 60 Hz).
// A clock read when the game's call-back runs sees frames 11.5 ms or more
// shorter or longer than the display's whenever the page changes between the
// two, more than the game may run off the clock. What it sees from the game's
// beginning on is in window.tobrixBusyFrames: the times between frames'
// starts, and how many of the game's frames began 9 ms or more late.
function keepThePageBusy(seed) {
  let state = seed >>> 0;
  const random = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
  const seen = { intervals: [], lateGameFrames: 0 };
  window.tobrixBusyFrames = seen;
  document.addEventListener('tobrix-game-began', () => {
    seen.intervals.length = 0;
    seen.lateGameFrames = 0;
  });
  const request = window.requestAnimationFrame.bind(window);
  let frameStart = null;
  let busy = false;
  window.requestAnimationFrame = (callback) =>
    request((time) => {
      if (time !== frameStart) {
        if (frameStart !== null) seen.intervals.push(time - frameStart);
        frameStart = time;
        // Busy runs of 2 frames on average, quiet ones of 6: a quarter of the time busy.
        if (random() < (busy ? 1 / 2 : 1 / 6)) busy = !busy;
        const until = performance.now() + (busy ? 12.5 : 0) + random();
        while (performance.now() < until);
      }
      const late = performance.now() - time;
      const framesBefore = window.tobrix.frameCount();
      callback(time);
      if (window.tobrix.frameCount() > framesBefore && late >= 9) ++seen.lateGameFrames;
    });
}

// In the page: window.tobrixHide() and window.tobrixShow() hide and show the
// page as a browser does when its tab is switched (headless browsers keep
// every page visible, its frames coming): the visibility and its event, and
// no animation frame while hidden. window.tobrixHidden(ms) waits in the page
// (on frames of its own) until it has been hidden that long. After it is
// shown, window.tobrixShown holds the game's time at each of the first two
// game frames, when each began, and when the page was shown.
function hideAndShow() {
  const request = window.requestAnimationFrame.bind(window);
  const held = [];
  let hidden = false;
  let hiddenAt = 0;
  let shown = null;
  // A call-back that notes the game's frames after the page is shown.
  const watched = (callback) => (time) => {
    const before = window.tobrix.frameCount();
    callback(time);
    if (shown && shown.frames.length < 2 && window.tobrix.frameCount() > before) {
      shown.frames.push({ start: time, gameTime: window.tobrix.state().game.time });
      if (shown.frames.length === 2) window.tobrixShown = shown;
    }
  };
  window.requestAnimationFrame = (callback) => (hidden ? held.push(callback) : request(watched(callback)));
  const setVisibility = (value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', {
      configurable: true,
      get: () => (value ? 'hidden' : 'visible'),
    });
    document.dispatchEvent(new Event('visibilitychange'));
  };
  window.tobrixHide = () => {
    hidden = true;
    hiddenAt = performance.now();
    setVisibility(true);
  };
  window.tobrixHidden = (ms) =>
    new Promise((done) => {
      const wait = () => (performance.now() - hiddenAt >= ms ? done() : request(wait));
      wait();
    });
  window.tobrixShow = () => {
    shown = { at: performance.now(), frames: [] };
    hidden = false;
    setVisibility(false);
    for (const callback of held.splice(0)) request(watched(callback));
  };
}

// Into an endless game, its pile settled, through the how-to screen when the
// game shows it (Firefox's tabs share one profile, so a test there may come
// after a game).
const intoAGame = (game) => playToAGame(game, { howtoIfShown: true });

const stepLines = (recording) => recording.split('\n').filter((line) => line.startsWith('step '));

export function frameClockTests(browser, open) {
  describe(`${browser}: the frame clock`, () => {
    test('a game on a busy page is recorded at the steady step and verifies natively at its score', async (t) => {
      const game = await open();
      await game.evaluate(keepThePageBusy, 20270102);
      await game.evaluate(() => window.tobrix.setNextGameSeed(424242));
      await intoAGame(game);
      const state = await playToGameOver(game);
      const recording = await game.evaluate(() => window.tobrix.recording());
      const seen = await game.evaluate(() => window.tobrixBusyFrames);

      // The page was busy: many of the game's frames began late.
      assert.ok(seen.lateGameFrames >= 20, `only ${seen.lateGameFrames} of the game's frames began 9 ms late`);
      // A frame the browser did not give on time (its start a quarter of a
      // period or more off the steady period after the last: a missed frame,
      // or under load one Firefox stamps early) is paid back in one step and
      // the step after it is the steady one again: two step lines for each,
      // and none for a frame begun late. One more when the step held as the
      // game began was not 1/60 s (the period as measured from the page's
      // first frames).
      const sorted = [...seen.intervals].sort((a, b) => a - b);
      const period = sorted[sorted.length >> 1];
      const offTime = seen.intervals.filter((ms) => Math.abs(ms - period) >= period / 4).length;
      const steps = stepLines(recording);
      t.diagnostic(
        `${seen.intervals.length} frames of ${period.toFixed(1)} ms, ${offTime} off time, ` +
          `${seen.lateGameFrames} begun late; ${steps.length} step lines, ${recording.length} bytes`,
      );
      assert.ok(
        steps.length <= 1 + 2 * offTime,
        `${steps.length} step lines for ${offTime} frames off time: ${steps.slice(0, 8).join(', ')}`,
      );

      const verdict = verifyNatively(recording);
      assert.equal(verdict.error, '');
      assert.equal(verdict.ok, true);
      assert.equal(verdict.gameOver, true);
      assert.equal(verdict.score, state.game.score, 'the score the page showed');
      assert.equal(verdict.seed, 424242);
    });

    test('the time a page is hidden is no frame step', async () => {
      const game = await open();
      await intoAGame(game);
      await game.evaluate(hideAndShow);
      await game.evaluate(() => window.tobrixHide());
      const hidden = await game.state();
      assert.equal(hidden.manager.isAnimating, false, 'the game is in the background');
      const frames = await game.evaluate(() => window.tobrix.frameCount());
      // Three times the longest step the clock gives a frame.
      await game.evaluate(() => window.tobrixHidden(300));
      assert.equal(await game.evaluate(() => window.tobrix.frameCount()), frames, 'no game frame while hidden');

      await game.evaluate(() => window.tobrixShow());
      await game.waitFor('two game frames after the page is shown', () => !!window.tobrixShown);
      const shown = await game.evaluate(() => window.tobrixShown);
      // The two frames play the time from the page being shown (or from the
      // first frame's start, when that came before) to the second frame's
      // start, and one 60th more when the first frame's start came before the
      // page was shown (its step is then one 60th), and what the clock
      // carries from frame to frame (within 2/240 s, before and after). Were
      // the hidden time a step, the first frame alone would play 0.1 s.
      const [first, second] = shown.frames;
      const since = (second.start - Math.min(first.start, shown.at)) / 1000;
      const played = second.gameTime - hidden.game.time;
      assert.ok(played > 0, 'the game goes on');
      assert.ok(
        played <= since + 1 / 60 + 4 / 240 + 1e-4,
        `${played.toFixed(4)} s played in two frames, ${since.toFixed(4)} s after the page was shown`,
      );
      assert.equal((await game.state()).game.state, 'playing');
    });
  });
}
