// How many `step` lines a game recorded in the page carries (a benchmark, not
// a test): the recording test's game (a treat captured, a flick the cat
// catches) played in headless Chromium with DevTools' CPU throttling at each
// RATE (1: none; 4: a page four times slower, as on a slow phone or a loaded
// machine), in one or more builds of the page, interleaved. A recording
// writes a step line whenever the frame step changes (a steady 60 Hz game
// none, a frame the browser missed two); the figure is the frame clock's
// steadiness under load, and the recording's bytes beside it.
//
//   node tools/web/bench-steps.mjs [GAMES [RATE...]] [--page DIR]...
//     (3 games at rates 1 and 4 by default, the page of tools/web.sh build;
//      --page once per build to compare, e.g. one built from an older commit)
import {
  launchBrowser,
  openGame,
  pageFolder,
  playToAGame,
  playToGameOver,
  servePage,
} from '../../tests/web/helpers.mjs';

const args = process.argv.slice(2);
const pages = [];
const numbers = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--page') pages.push(args[++i]);
  else numbers.push(Number(args[i]));
}
if (pages.length === 0) pages.push(pageFolder);
const games = numbers[0] ?? 3;
const rates = numbers.length > 1 ? numbers.slice(1) : [1, 4];

const servers = [];
for (const folder of pages) servers.push(await servePage(folder));
const browser = await launchBrowser();
try {
  for (const rate of rates) {
    const results = pages.map(() => []);
    for (let round = 0; round < games; ++round) {
      // Each round in another order, so that no build always runs first.
      const order = pages.map((_, k) => k);
      if (round % 2) order.reverse();
      for (const k of order) {
        const context = await browser.newContext();
        const game = await openGame(context, servers[k].url);
        if (rate > 1) await game.cdp.send('Emulation.setCPUThrottlingRate', { rate });
        await game.page.evaluate(() => window.tobrix.setNextGameSeed(424242));
        await playToAGame(game);
        await playToGameOver(game);
        const recording = await game.page.evaluate(() => window.tobrix.recording());
        const steps = recording.split('\n').filter((line) => line.startsWith('step ')).length;
        results[k].push({ steps, bytes: recording.length });
        await context.close();
      }
    }
    pages.forEach((folder, k) => {
      const lines = results[k].map((r) => r.steps).join(', ');
      const bytes = results[k].map((r) => r.bytes).join(', ');
      console.log(`CPU ${rate}x, ${folder}: step lines ${lines}; bytes ${bytes}`);
    });
  }
} finally {
  await browser.close();
  for (const server of servers) await server.close();
}
