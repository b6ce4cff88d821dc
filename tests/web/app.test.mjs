// The page as an app a player keeps on the phone, in Chromium: what an
// install asks for, fullscreen on a phone's first touch and the sideways
// notice (app-cases.mjs, run in Firefox too), the loading screen's count, the
// title first, offline play and clean updates through the service worker,
// and an installed app that asks for no fullscreen.
import assert from 'node:assert/strict';
import { cpSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { desktopScreenTests, installTests, phoneScreenTests } from './app-cases.mjs';
import { darkShare } from './compare.mjs';
import {
  buttons,
  chromium,
  chromiumArguments,
  chromiumPath,
  openGame,
  pageFolder,
  playToAGame,
  rebuildPage,
  serveAndLaunch,
  servePage,
  startEndlessGame,
  temporaryFolder,
} from './helpers.mjs';

// The page's own server and Chromium, for the tests shared with Firefox.
const web = serveAndLaunch();
let context;
afterEach(async () => {
  await context?.close();
  context = null;
});

// A phone in the hand: touch only, no hovering pointer; a desktop: a mouse.
const phone = { viewport: { width: 320, height: 480 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktop = { viewport: { width: 320, height: 480 }, hasTouch: false };

// Waits until the page's service worker is active (its cache filled), then lists the caches.
async function workerReady(game) {
  return game.page.evaluate(async () => {
    const worker = (await navigator.serviceWorker.ready).active;
    while (worker.state !== 'activated')
      await new Promise((done) => worker.addEventListener('statechange', done, { once: true }));
    return { state: worker.state, caches: await caches.keys() };
  });
}

installTests('Chromium', web);

describe('loading', () => {
  test('the loading screen counts the bytes of the data as they arrive', async () => {
    context = await web.browser.newContext();
    let release;
    const held = new Promise((done) => (release = done));
    await context.route('**/index.data', async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    await page.goto(web.server.url);
    const loading = page.locator('#tobrix-loading');
    await loading.waitFor({ state: 'visible' });
    assert.equal(await loading.getByText('Loading…').isVisible(), true);
    const progress = [];
    await page.exposeFunction('recordProgress', (text) => progress.push(text));
    await page.evaluate(() => {
      const bytes = document.querySelector('#tobrix-loading .bytes');
      new MutationObserver(() => window.recordProgress(bytes.textContent)).observe(bytes, { childList: true });
    });
    release();
    await page.waitForFunction(() => window.tobrix.firstFrameMs > 0, null, { timeout: 30000 });
    // The bytes on the wire: the data's own and the title's pictures', or fewer
    // when the server compressed the data.
    const pictures = await page.evaluate(() => window.tobrixFrontFiles.reduce((sum, file) => sum + file.webpSize, 0));
    const dataKiB = Math.round((readFileSync(join(pageFolder, 'index.data')).length + pictures) / 1024);
    assert.ok(progress.length > 0, 'the byte count was shown');
    const counts = progress.map((line) => /^(\d+) \/ (\d+) KiB$/.exec(line)?.slice(1).map(Number));
    assert.ok(counts.every(Boolean), progress.join('; '));
    const [loaded, total] = counts.at(-1);
    assert.equal(loaded, total, 'the bar ends full');
    assert.ok(total > 0 && total <= dataKiB, `${total} KiB of ${dataKiB}`);
    assert.ok(
      counts.every(([l, t]) => t === total && l <= t),
      progress.join('; '),
    );
  });
});

describe('the title first', () => {
  let server;
  before(async () => {
    server = await servePage();
  });
  after(async () => {
    await server?.close();
  });

  test("the title needs none of the play screen's data, and a game started before it arrives waits for it", async () => {
    context = await web.browser.newContext();
    // The play screen's sheets and the music are held back until the game is waiting.
    let release;
    const held = new Promise((done) => (release = done));
    const sheetsAsked = [];
    context.on(
      'request',
      (request) => /game_parts\d\.(png|webp)$/.test(request.url()) && sheetsAsked.push(request.url().split('/').pop()),
    );
    for (const file of ['game_parts1.webp', 'game_parts3.webp', 'game_bgm.mp3']) {
      await context.route(`**/${file}`, async (route) => {
        await held;
        await route.continue();
      });
    }
    const game = await openGame(context, server.url);
    assert.equal(await game.page.evaluate(() => window.tobrix.later.isArriving('/resources/sd/game_parts1.png')), true);
    await startEndlessGame(game);

    const loading = game.page.locator('#tobrix-loading');
    await loading.waitFor({ state: 'visible' });
    assert.match(await loading.innerText(), /Loading the game…/);
    await game.waitForLog('WebPlatform: the game waits for the rest of its data');
    const frames = await game.page.evaluate(() => window.tobrix.frameCount());
    await game.frames(10);
    assert.equal(await game.page.evaluate(() => window.tobrix.frameCount()), frames, 'the game is held');

    release();
    await loading.waitFor({ state: 'hidden' });
    await game.waitForState('a game with its pile', (s) => s.game?.state === 'playing' && s.game.items.length >= 6);
    await game.frames(30);
    // The play screen is drawn from its sheets: its sky and room, not a black screen.
    const shot = await game.page.locator('#canvas').screenshot();
    const dark = await darkShare(game.page, shot);
    assert.ok(dark < 0.2, `${(dark * 100).toFixed(0)} % of the play screen is black`);
    await game.page.waitForFunction(() => window.tobrix.audio.buffers['/resources/sd/game_bgm.mp3'] !== undefined);
    assert.deepEqual(
      game.log.filter((line) => /TextureLoader|WebAudio: cannot|not found/.test(line)),
      [],
    );
    assert.deepEqual(
      [...new Set(sheetsAsked)].sort(),
      ['game_parts1.webp', 'game_parts2.webp', 'game_parts3.webp'],
      "the sheets came as WebP (the page's and the service worker's requests)",
    );
    // Handed to the game as the pixels the browser decoded (raw RGBA), which its loader copies without a decode.
    const head = await game.page.evaluate(() =>
      Array.from(FS.readFile('/resources/sd/game_parts1.png').subarray(0, 8)),
    );
    assert.deepEqual(head, [0x89, 0x52, 0x47, 0x42, 0x41, 0x0d, 0x0a, 0x1a]);
  });

  test("a sheet whose WebP decodes to other pixels than its PNG's is fetched as the PNG", async () => {
    context = await web.browser.newContext();
    // game_parts2's WebP served for game_parts1's: a good picture, but not the one named.
    const stranger = readFileSync(join(pageFolder, 'game_parts2.webp'));
    await context.route('**/game_parts1.webp', (route) => route.fulfill({ body: stranger, contentType: 'image/webp' }));
    const game = await openGame(context, server.url);
    await game.page.waitForFunction(() => window.tobrix.laterPicturesMs > 0, null, { timeout: 30000 });
    await game.waitForLog('game_parts1.webp: the browser decoded other pixels; fetching game_parts1.png instead');
    await playToAGame(game);
    assert.deepEqual(
      game.log.filter((line) => /TextureLoader/.test(line)),
      [],
    );
    const bytes = await game.page.evaluate(() =>
      Array.from(FS.readFile('/resources/sd/game_parts1.png').subarray(0, 4)),
    );
    assert.deepEqual(bytes, [137, 80, 78, 71]);
  });
});

describe('offline and updates', () => {
  let folder;
  afterEach(() => {
    if (folder) rmSync(folder, { recursive: true, force: true });
    folder = null;
  });

  test('after one visit the game loads and plays with the server gone', async () => {
    let server = await servePage();
    context = await web.browser.newContext();
    try {
      const game = await openGame(context, server.url);
      await game.waitForState('the title', (s) => s.scene === 'title');
      const ready = await workerReady(game);
      assert.equal(ready.state, 'activated');
      assert.equal(ready.caches.filter((name) => name.startsWith('tobrix-')).length, 1);

      await server.close(); // the network is gone: nothing answers on the page's address
      await game.load(server.url);
      assert.notEqual(await game.page.evaluate(() => window.tobrix.servingBuild()), null, 'served by the worker');
      // From the cache the title's pictures come as their PNGs, which the game decodes itself.
      const asked = await game.page.evaluate(() =>
        performance.getEntriesByType('resource').map((entry) => entry.name.split('/').pop()),
      );
      assert.ok(asked.includes('other_parts1.png') && !asked.includes('other_parts1.webp'), asked.join(' '));
      await playToAGame(game);
      const state = await game.state();
      assert.equal(state.game.state, 'playing');
      assert.ok(!game.log.some((line) => /cannot (read|decode)|pageerror/.test(line)), game.log.join('\n'));
    } finally {
      await server.close();
    }
  });

  test('a new build is fetched in the background and runs from the next launch, never mixed with the old', async () => {
    folder = temporaryFolder();
    cpSync(pageFolder, folder, { recursive: true });
    const server = await servePage(folder);
    context = await web.browser.newContext();
    try {
      // The first visit comes from the network and leaves the worker installed.
      const first = await openGame(context, server.url);
      await workerReady(first);
      assert.equal(await first.page.evaluate(() => window.tobrix.servingBuild()), null);
      await first.page.close();

      // The second launch is served by the worker: note its build.
      const second = await openGame(context, server.url);
      const firstBuild = await second.page.evaluate(() => window.tobrix.servingBuild());
      assert.match(firstBuild, /^[0-9a-f]{16}$/);

      // A rebuild on the server: the code changes and the worker is stamped anew.
      rebuildPage(folder);
      await second.page.close();

      // The next launch still runs the build it was installed with, whole, while
      // the new one is fetched and waits.
      const third = await openGame(context, server.url);
      assert.equal(await third.page.evaluate(() => window.tobrix.servingBuild()), firstBuild);
      assert.equal(await third.page.evaluate(() => window.tobrixTestBuild), undefined, "the old build's code");
      await third.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const installed = (worker) => worker && worker.state === 'installed';
        while (!installed(registration.waiting)) await new Promise((done) => setTimeout(done, 50));
      });
      await third.page.close();
      // The old build's last page is gone once the new worker is active (the
      // browser lets it take over as it sees the page go, not at once).
      const started = Date.now();
      const newActive = async () => {
        for (const worker of context.serviceWorkers()) {
          const [build, state] = await worker.evaluate(() => [BUILD, self.serviceWorker.state]).catch(() => []);
          if (build && build !== firstBuild && state === 'activated') return true;
        }
        return false;
      };
      while (!(await newActive())) {
        assert.ok(Date.now() - started < 30000, "the new worker takes over once the old build's page is closed");
        await new Promise((done) => setTimeout(done, 50));
      }

      // The launch after: the new build, and the old build's cache is gone.
      const fourth = await openGame(context, server.url);
      const secondBuild = await fourth.page.evaluate(() => window.tobrix.servingBuild());
      assert.match(secondBuild, /^[0-9a-f]{16}$/);
      assert.notEqual(secondBuild, firstBuild);
      assert.equal(await fourth.page.evaluate(() => window.tobrixTestBuild), 'second', "the new build's code");
      const names = await fourth.page.evaluate(() => caches.keys());
      assert.deepEqual(
        names.filter((name) => name.startsWith('tobrix-')),
        [`tobrix-${secondBuild}`],
      );
      await fourth.waitForState('the title of the new build', (s) => s.scene === 'title');
    } finally {
      await server.close();
    }
  });
});

phoneScreenTests('Chromium', () => web.open(phone));
desktopScreenTests('Chromium', () => web.open(desktop));

describe('an installed app', () => {
  // Installed from its manifest (DevTools' PWA domain) and opened in a
  // window of its own, where the page is display-mode standalone as on a
  // phone's home screen. Chromium only: Firefox installs no web apps.
  test('asks for no fullscreen on the first touch', async () => {
    const profile = temporaryFolder();
    const installed = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(),
      headless: true,
      args: chromiumArguments,
      ...phone,
    });
    try {
      const cdp = await installed.newCDPSession(installed.pages()[0]);
      const manifestId = new URL('./', web.server.url).href; // the start URL: the manifest names no id
      await cdp.send('PWA.install', { manifestId, installUrlOrBundleUrl: web.server.url });
      await cdp.send('PWA.changeAppUserSettings', { manifestId, displayMode: 'standalone' });
      const appWindow = installed.waitForEvent('page');
      await cdp.send('PWA.launch', { manifestId });
      const game = await openGame(installed, web.server.url, await appWindow);
      assert.deepEqual(
        await game.evaluate(() => [
          matchMedia('(display-mode: standalone)').matches,
          matchMedia('(pointer: coarse) and (hover: none)').matches,
        ]),
        [true, true],
        'an installed app on a phone',
      );
      await game.waitForState('the title', (s) => s.scene === 'title');
      await game.tap(buttons.titleStart);
      await game.waitForState('the mode select', (s) => s.scene === 'mode');
      assert.equal(await game.evaluate(() => window.tobrix.fullscreenAsked), false);
      assert.equal(await game.evaluate(() => document.fullscreenElement), null);
    } finally {
      await installed.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
});
