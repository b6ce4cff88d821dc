// Size and speed of the web page (a benchmark, not a test): download size,
// time from navigation to the first title frame in headless chromium, and the
// C++ time per frame (the director's main loop: update, draw list, GL calls)
// of a game in play with its pile, a treat being dragged now and then.
//
//   node tools/web/bench.mjs            (after tools/web.sh build; tools/web.sh bench does both)
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, openGame, pageFolder, servePage } from '../../tests/web/helpers.mjs';

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const gzipped = (file) => gzipSync(readFileSync(join(pageFolder, file)), { level: 9 }).length;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const code = gzipped('index.wasm') + gzipped('index.js');
console.log(`download: index.wasm + index.js ${kib(code)} gzipped ` +
            `(${kib(statSync(join(pageFolder, 'index.wasm')).size + statSync(join(pageFolder, 'index.js')).size)} raw), ` +
            `index.data ${kib(statSync(join(pageFolder, 'index.data')).size)} (${kib(gzipped('index.data'))} gzipped), ` +
            `index.html ${kib(statSync(join(pageFolder, 'index.html')).size)}`);

const server = await servePage();
const browser = await launchBrowser();
try {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    const game = await openGame(context, server.url);
    firsts.push(await game.page.evaluate(() => window.tobrix.firstFrameMs));
    await context.close();
  }
  console.log(`first title frame after navigation: median ${median(firsts).toFixed(0)} ms of 5 loads ` +
              `(${firsts.map((t) => t.toFixed(0)).join(', ')})`);

  const context = await browser.newContext();
  const game = await openGame(context, server.url);
  await game.page.setViewportSize({ width: 640, height: 960 });  // the desktop window's frame
  await game.waitForState('the title', (s) => s.scene === 'title');
  await game.tap({ x: 160, y: 130 });
  await game.waitForState('the mode select', (s) => s.scene === 'mode');
  await game.tap({ x: 160, y: 180 });
  await game.waitForState('the how-to screen', (s) => s.scene === 'howto');
  await game.tap({ x: 160, y: 90 });
  await game.waitForState('a game with its pile', (s) => s.game?.state === 'playing' && s.game.items.length >= 6);
  // Ten seconds of play: slow drags of the top treat that stay clear of the capture line.
  const started = Date.now();
  while (Date.now() - started < 10000) {
    const state = await game.state();
    if (state.game.state !== 'playing') break;
    const top = state.game.items.reduce((high, item) => (item.y > high.y ? item : high));
    await game.drag(top, { x: top.x, y: top.y + 30 }, 15, 2);
  }
  const times = await game.page.evaluate(() => window.tobrix.frameTimes());
  console.log(`C++ time per frame in play (640 x 960): median ${(median(times) * 1000).toFixed(0)} us ` +
              `over ${times.length} frames`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
