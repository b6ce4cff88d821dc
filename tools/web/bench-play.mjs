// What playing costs the page in headless Chromium (a benchmark, not a test):
//   - the frame in play (640 x 960, the pile in, a treat dragged now and
//     then): the C++ time per frame and, of it, the WebGL submission (the
//     renderer's render(): every WebGL call of the frame), each timed by the
//     web platform on the page's clock. That clock steps by 100 µs here (the
//     page is not cross-origin isolated), so the figures are means over
//     hundreds of frames, not medians;
//   - the JavaScript heap over 10 games in one page (the title, then each
//     game played to its game over through a scripted path: a treat captured,
//     a flick the cat catches, the result screen, then the retry button or
//     the title and the mode select in turn), each time after a full garbage
//     collection (DevTools HeapProfiler.collectGarbage, Runtime.getHeapUsage),
//     beside the WebAssembly memory. It must stay flat: the bench says how
//     much the last five games' heap differs from the first five's.
//
//   node tools/web/bench-play.mjs [GAMES]    (10 by default; after tools/web.sh build; tools/web.sh bench runs it)
import { launchBrowser, openGame, servePage, startEndlessGame } from '../../tests/web/helpers.mjs';

const games = Number(process.argv[2] ?? 10);
const retry = { x: 200, y: 35 }; // the result screen's buttons, in design pixels
const toTitle = { x: 120, y: 35 };
const titleStart = { x: 160, y: 130 };
const modeEndless = { x: 160, y: 180 };
const howtoStart = { x: 160, y: 90 };

const mean = (values) => values.reduce((sum, v) => sum + v, 0) / values.length;
const mib = (bytes) => `${(bytes / 1048576).toFixed(2)} MiB`;

function lowestTreat(state) {
  return state.game.items.reduce((low, item) => (item.y < low.y ? item : low));
}

// Taps `point` until `test(state)` holds (a button takes no tap while its
// screen is still coming in).
async function tapUntil(game, point, description, test) {
  for (let tries = 0; tries < 20; ++tries) {
    await game.tap(point);
    try {
      return await game.waitForState(description, test, 1500);
    } catch {
      // not yet: tap again
    }
  }
  throw new Error(`no ${description} after 20 taps at ${JSON.stringify(point)}`);
}

// A game in play with its pile settled: a slow drag down captures the lowest
// treat, then a fast flick up wakes the cat, which catches the finger; waits
// for the result screen.
async function playOneGame(game, number) {
  await game.waitForState('a game with its pile', (s) => s.game?.state === 'playing' && s.game.items.length >= 6);
  await game.frames(60);
  const treat = lowestTreat(await game.state());
  await game.touch('touchStart', treat);
  for (let y = treat.y - 3; y > 10; y -= 3) {
    await game.frames(1);
    await game.touch('touchMove', { x: treat.x, y });
  }
  await game.touch('touchEnd');
  await game.waitForState('the capture', (s) => s.game.score >= 1 || s.game.state !== 'playing');
  const next = lowestTreat(await game.state());
  await game.drag(next, { x: next.x, y: next.y + 250 }, 1, 0);
  await game.waitForState('the game over', (s) => s.game?.state === 'over');
  await game.waitForState(`game ${number} counted`, (s) => s.manager.endless.playCount === number);
  const shown = () => game.log.filter((line) => line.includes('WebUtils: showIcon')).length;
  const started = Date.now();
  while (shown() < number && Date.now() - started < 30000) await game.frames(2);
  if (shown() < number) throw new Error(`no result screen after game ${number}`);
  await game.frames(30);
}

// Through the title and the mode select (and the how-to screen when it comes) into a game.
async function fromTitle(game) {
  await tapUntil(game, titleStart, 'the mode select', (s) => s.scene === 'mode');
  const state = await tapUntil(game, modeEndless, 'the how-to screen or a game', (s) =>
    ['howto', 'game'].includes(s.to ?? s.scene),
  );
  if ((state.to ?? state.scene) === 'howto') {
    await game.waitForState('the how-to screen', (s) => s.scene === 'howto');
    await tapUntil(game, howtoStart, 'a game', (s) => (s.to ?? s.scene) === 'game');
  }
}

async function heapAfterCollection(game) {
  await game.cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await game.cdp.send('Runtime.getHeapUsage');
  const wasm = await game.page.evaluate(() => Module.HEAP8.buffer.byteLength);
  return { js: usedSize, wasm };
}

async function framesInPlay(browser, url) {
  const context = await browser.newContext();
  const game = await openGame(context, url);
  await game.page.setViewportSize({ width: 640, height: 960 }); // the desktop window's frame
  await startEndlessGame(game);
  await game.waitForState('a game with its pile', (s) => s.game?.state === 'playing' && s.game.items.length >= 6);
  // Nine seconds of play (the platform keeps the last 600 frames): slow drags
  // of the top treat that stay clear of the capture line.
  const first = await game.page.evaluate(() => window.tobrix.frameCount());
  const started = Date.now();
  while (Date.now() - started < 9000) {
    const state = await game.state();
    if (state.game.state !== 'playing') break;
    const top = state.game.items.reduce((high, item) => (item.y > high.y ? item : high));
    await game.drag(top, { x: top.x, y: top.y + 30 }, 15, 2);
  }
  const { frames, submits, count } = await game.page.evaluate(() => ({
    frames: window.tobrix.frameTimes(),
    submits: window.tobrix.submitTimes(),
    count: window.tobrix.frameCount(),
  }));
  await context.close();
  const kept = Math.min(count - first, frames.length);
  return { frames: frames.slice(-kept), submits: submits.slice(-kept) };
}

async function heapOverGames(browser, url) {
  const context = await browser.newContext();
  const game = await openGame(context, url);
  await game.waitForState('the title', (s) => s.scene === 'title');
  await game.frames(60);
  const heaps = [await heapAfterCollection(game)];
  for (let number = 1; number <= games; ++number) {
    if (number === 1) await startEndlessGame(game);
    else if (number % 2 === 0) await tapUntil(game, retry, 'the retried game', (s) => s.game?.state === 'playing');
    else {
      await tapUntil(game, toTitle, 'the title', (s) => s.scene === 'title');
      await fromTitle(game);
    }
    await playOneGame(game, number);
    heaps.push(await heapAfterCollection(game));
  }
  const problems = game.log.filter((line) => line.startsWith('pageerror'));
  await context.close();
  if (problems.length) throw new Error(`the page failed: ${problems.join('; ')}`);
  return heaps;
}

const server = await servePage();
const browser = await launchBrowser();
try {
  const play = await framesInPlay(browser, server.url);
  const frameMs = mean(play.frames),
    submitMs = mean(play.submits);
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  console.log(
    `frame in play (640 x 960), means over ${play.frames.length} frames on the page's 100 µs clock: ` +
      `C++ ${(frameMs * 1000).toFixed(0)} µs per frame (median ${(median(play.frames) * 1000).toFixed(0)}), ` +
      `of which WebGL submission ${(submitMs * 1000).toFixed(0)} µs (median ${(median(play.submits) * 1000).toFixed(0)}, ` +
      `${((100 * submitMs) / frameMs).toFixed(0)} % of the frame)`,
  );
  // Why the mean is above the median: a few frames wait for the GPU process.
  const long = play.submits.filter((ms) => ms >= 2);
  console.log(
    `  submissions of 2 ms or more: ${long.length} of ${play.submits.length} frames, ` +
      `${((100 * long.reduce((sum, ms) => sum + ms, 0)) / (submitMs * play.submits.length)).toFixed(0)} % of the ` +
      `submission time (${long.length ? mean(long).toFixed(1) : 0} ms each on average)`,
  );

  const heaps = await heapOverGames(browser, server.url);
  const js = heaps.map((h) => h.js);
  console.log(
    `JavaScript heap after a full collection, title then after each of ${games} games: ` +
      `${js.map((bytes) => (bytes / 1048576).toFixed(2)).join(', ')} MiB`,
  );
  const half = Math.floor(games / 2);
  const early = mean(js.slice(1, half + 1)),
    late = mean(js.slice(half + 1));
  console.log(
    `  games ${half + 1} to ${games} against 1 to ${half}: ${late >= early ? '+' : ''}${((late - early) / 1024).toFixed(0)} KiB ` +
      `(${mib(early)} then ${mib(late)}); WebAssembly memory ${mib(heaps[0].wasm)} at the title, ` +
      `${mib(heaps.at(-1).wasm)} after game ${games}`,
  );
  const last = js.slice(-6);
  console.log(`  the last five games: ${((last.at(-1) - last[0]) / 5 / 1024).toFixed(1)} KiB a game`);
} finally {
  await browser.close();
  await server.close();
}
