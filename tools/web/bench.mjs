// Size and speed of the web page (a benchmark, not a test):
//   - download sizes, and the pictures the page sends against the art's
//     (picture-check.mjs: each decoded and compared, beside its limits);
//   - over an emulated phone network (1.6 Mbit/s down, 750 kbit/s up, 150 ms
//     round trip) in headless chromium, each beside its goal: the title drawn
//     and touchable after a first navigation, the first game playable (a
//     player tapping through the title, mode select and how-to as soon as
//     each is up, until the game takes drags), and a repeat visit's title
//     from the service worker's cache; and where the first player's time went:
//     each request's start, end and bytes on the wire beside the page's marks;
//   - on the machine's own network: the first title frame, and the C++ time
//     per frame (the director's main loop: update, draw list, GL calls) of a
//     game in play with its pile, a treat being dragged now and then.
//
//   node tools/web/bench.mjs            (after tools/web.sh build; tools/web.sh bench does both)
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  launchBrowser,
  openGame,
  pageFolder,
  root,
  servePage,
  startEndlessGame,
  webBuild,
} from '../../tests/web/helpers.mjs';
import { checkPagePictures, checkPictures, describe, limitsText } from './picture-check.mjs';

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const gzipped = (file) => gzipSync(readFileSync(join(pageFolder, file)), { level: 6 }).length;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const phoneNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const goals = { title: 3000, game: 6000, repeat: 500 };
// The bytes the goals leave room for on that line (200 KB/s): the title's 3 s
// less the first round trip (0.17 s) and about 0.4 s of decoding, launch and
// first frame; the first game's 6 s less those and the game's own lead-in
// (1.5 s) before it takes drags.
const budgets = { title: 2.43 * 200e3, game: 3.93 * 200e3 };

const art = resolve(root, 'apps/tobrix-web/art');
const pictures = [
  ...checkPictures(resolve(root, 'resources/sd'), join(webBuild, 'packed-resources/later')),
  // The page's own pictures that are not the art's bytes.
  ...checkPagePictures(
    art,
    pageFolder,
    readdirSync(art).filter(
      (name) => name.endsWith('.png') && !readFileSync(join(art, name)).equals(readFileSync(join(pageFolder, name))),
    ),
  ),
];
const code = gzipped('index.wasm') + gzipped('index.js');
const dataSize = statSync(join(pageFolder, 'index.data')).size;
console.log(
  `download: index.wasm + index.js ${kib(code)} gzipped ` +
    `(${kib(statSync(join(pageFolder, 'index.wasm')).size + statSync(join(pageFolder, 'index.js')).size)} raw), ` +
    `index.data ${kib(dataSize)} (${kib(gzipped('index.data'))} gzipped), ` +
    `index.html ${kib(statSync(join(pageFolder, 'index.html')).size)}`,
);
// What the page fetches besides index.data, as later-files.js lists it.
const listed = {};
new Function('window', readFileSync(join(pageFolder, 'later-files.js'), 'utf8'))(listed);
const sum = (files, key) => files.reduce((total, file) => total + (file[key] ?? file.size), 0);
console.log(
  `the title's pictures: ${kib(sum(listed.tobrixFrontFiles, 'webpSize'))} as WebP ` +
    `(${kib(sum(listed.tobrixFrontFiles, 'size'))} as PNG); after the title is up: ` +
    `${kib(
      sum(
        listed.tobrixLaterFiles.filter((f) => f.webp),
        'webpSize',
      ),
    )} of play sheets and the score's font as WebP, ` +
    `${kib(
      sum(
        listed.tobrixLaterFiles.filter((f) => !f.webp),
        'size',
      ),
    )} of sounds`,
);
console.log(`the pictures the page sends against the art's (${limitsText}):`);
for (const row of pictures) console.log(`  ${describe(row)}`);

const server = await servePage();
const browser = await launchBrowser();
const report = (what, times, goal) =>
  console.log(
    `${what}: median ${median(times).toFixed(0)} ms of ${times.length} (${times.map((t) => t.toFixed(0)).join(', ')}), ` +
      `goal ${goal} ms: ${median(times) <= goal ? 'met' : 'NOT met'}`,
  );
try {
  // A new player on a phone network: nothing cached.
  const titles = [],
    games = [],
    repeats = [];
  let waterfall = null;
  for (let i = 0; i < 3; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', phoneNetwork);
    const game = await openGame(context, server.url, page);
    titles.push(await page.evaluate(() => window.tobrix.firstFrameMs));
    await startEndlessGame(game);
    await game.waitForState('a game taking drags', (s) => s.game?.state === 'playing');
    games.push(await page.evaluate(() => performance.now()));
    if (!waterfall) {
      waterfall = await page.evaluate(() => ({
        page: performance.getEntriesByType('navigation')[0],
        requests: performance.getEntriesByType('resource').map((r) => ({
          name: r.name.replace(/^.*\//, ''),
          start: r.startTime,
          end: r.responseEnd,
          bytes: r.transferSize,
        })),
        title: window.tobrix.firstFrameMs,
        pictures: window.tobrix.frontPicturesMs,
        later: window.tobrix.laterPicturesMs,
        pictureTimes: window.tobrix.pictureTimes,
      }));
      waterfall.game = games.at(-1);
    }

    // The same player comes back: the service worker has the whole build.
    await page.evaluate(async () => {
      const worker = (await navigator.serviceWorker.ready).active;
      while (worker.state !== 'activated')
        await new Promise((done) => worker.addEventListener('statechange', done, { once: true }));
    });
    await game.load(server.url);
    repeats.push(await page.evaluate(() => window.tobrix.firstFrameMs));
    await context.close();
  }
  console.log('over a phone network (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip):');
  report('  title drawn and touchable, first visit', titles, goals.title);
  report('  first game playable, first visit', games, goals.game);
  report('  title on a repeat visit, from the service worker', repeats, goals.repeat);
  console.log("  the first player's requests (ms after navigation, KiB on the wire):");
  console.log(
    `    ${'index.html'.padEnd(24)} ${'0'.padStart(5)} to ${waterfall.page.responseEnd.toFixed(0).padStart(5)}` +
      ` ${(waterfall.page.transferSize / 1024).toFixed(1).padStart(6)}`,
  );
  for (const r of waterfall.requests) {
    const ready = waterfall.pictureTimes[r.name.replace(/\.webp$/, '.png')]?.ready;
    console.log(
      `    ${r.name.padEnd(24)} ${r.start.toFixed(0).padStart(5)} to ${r.end.toFixed(0).padStart(5)} ${(r.bytes / 1024).toFixed(1).padStart(6)}` +
        (ready ? `  ready at ${ready.toFixed(0)}` : ''),
    );
  }
  const onWire = waterfall.requests.reduce((sum, r) => sum + r.bytes, waterfall.page.transferSize);
  const wireBefore = (ms) =>
    waterfall.requests.filter((r) => r.end <= ms).reduce((sum, r) => sum + r.bytes, waterfall.page.transferSize);
  const budget = (what, bytes, most) =>
    console.log(`  ${what}: ${kib(bytes)} on the wire, budget ${kib(most)}: ${bytes <= most ? 'within' : 'PAST IT'}`);
  budget('what the first player fetched before the title', wireBefore(waterfall.title), budgets.title);
  budget('what the first player fetched before the play sheets were in', wireBefore(waterfall.later), budgets.game);
  console.log(
    `    in all ${(onWire / 1024).toFixed(0)} KiB; the title's pictures in at ${waterfall.pictures?.toFixed(0)} ms, ` +
      `the title at ${waterfall.title.toFixed(0)}, the play sheets in at ${waterfall.later?.toFixed(0)}, ` +
      `the game taking drags at ${waterfall.game.toFixed(0)}`,
  );

  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    const game = await openGame(context, server.url);
    firsts.push(await game.page.evaluate(() => window.tobrix.firstFrameMs));
    await context.close();
  }
  console.log(
    `first title frame after navigation, this machine's network: median ${median(firsts).toFixed(0)} ms of 5 loads ` +
      `(${firsts.map((t) => t.toFixed(0)).join(', ')})`,
  );

  const context = await browser.newContext();
  const game = await openGame(context, server.url);
  await game.page.setViewportSize({ width: 640, height: 960 }); // the desktop window's frame
  await startEndlessGame(game);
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
  console.log(
    `C++ time per frame in play (640 x 960): median ${(median(times) * 1000).toFixed(0)} us ` +
      `over ${times.length} frames`,
  );
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
