// The frames of the how-to to game and the pause to title screen changes in
// the browser (a benchmark, not a test): new players each tap from the title
// through the mode select and the how-to, the play sheets in (on the
// machine's own network), and press the how-to's start; once the game plays,
// the back key pauses it and they tap the pause screen's TOP. The C++ time of
// every frame from each tap's press to a second or two after it (the
// director's main loop: update, draw list, WebGL calls), its worst beside the
// goal at 120 Hz.
//
//   node tools/web/bench-screens.mjs [PLAYERS]    (after tools/web.sh build; tools/web.sh bench runs it, 3 players)
import { buttons, launchBrowser, openGame, servePage } from '../../tests/web/helpers.mjs';

const goalMs = 1000 / 120;
const players = Number(process.argv[2] || 3);
const pauseTop = { x: 160, y: 90 }; // the pause screen's TOP, above RETRY and BACK

// The C++ times of the frames from `before` (a frame count) to now.
async function framesSince(game, before) {
  const { count, times } = await game.page.evaluate(() => ({
    count: window.tobrix.frameCount(),
    times: window.tobrix.frameTimes(),
  }));
  return times.slice(-(count - before));
}

// Taps `point` and returns the C++ times of the frames from its press to `framesAfter` frames later.
async function timedTap(game, point, framesAfter) {
  const before = await game.page.evaluate(() => window.tobrix.frameCount());
  await game.tap(point);
  await game.frames(framesAfter);
  return framesSince(game, before);
}

function describe(change, player, times) {
  const most = Math.max(...times);
  console.log(
    `${change} in the browser, player ${player}: worst frame ${most.toFixed(1)} ms ` +
      `(frame ${times.indexOf(most)} after the press), the first: ${times
        .slice(0, 8)
        .map((t) => t.toFixed(1))
        .join(' ')} ms`,
  );
  return most;
}

function summary(change, worst) {
  const sorted = [...worst].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  console.log(
    `${change} in the browser: worst C++ frame ${sorted[0].toFixed(1)} to ${sorted[sorted.length - 1].toFixed(1)} ms, ` +
      `median ${median.toFixed(1)}, over ${worst.length} players (goal at 120 Hz: ${goalMs.toFixed(2)} ms)`,
  );
}

const server = await servePage();
const browser = await launchBrowser();
try {
  const toGame = [];
  const toTitle = [];
  for (let player = 1; player <= players; ++player) {
    const context = await browser.newContext();
    const game = await openGame(context, server.url);
    await game.page.setViewportSize({ width: 640, height: 960 }); // the desktop window's frame
    await game.waitForState('the title', (s) => s.scene === 'title');
    await game.page.waitForFunction(() => window.tobrix.laterArrivedMs > 0);
    await game.tap(buttons.titleStart);
    await game.waitForState('the mode select', (s) => s.scene === 'mode');
    await game.tap(buttons.modeEndless);
    await game.waitForState('the how-to screen', (s) => s.scene === 'howto');
    await game.frames(60);
    toGame.push(describe('how-to -> game', player, await timedTap(game, buttons.howtoStart, 60)));

    await game.waitForState('a game that plays', (s) => s.game?.state === 'playing');
    await game.frames(60);
    await game.press('Escape');
    await game.waitForState('the pause screen', (s) => s.game?.state === 'paused');
    await game.frames(60);
    const pauseToTitle = await timedTap(game, pauseTop, 120);
    await game.waitForState('the title', (s) => s.scene === 'title');
    toTitle.push(describe('pause -> title', player, pauseToTitle));
    await context.close();
  }
  summary('how-to -> game', toGame);
  summary('pause -> title', toTitle);
} finally {
  await browser.close();
  await server.close();
}
