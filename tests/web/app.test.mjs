// The page as an app a player keeps on the phone: what an install asks for
// (manifest, icons, the page's head), offline play and clean updates through
// the service worker, fullscreen on a phone's first touch, and the notice
// (with the game waiting) while a phone is held sideways.
import assert from 'node:assert/strict';
import { cpSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { darkShare } from './compare.mjs';
import {
  buttons,
  launchBrowser,
  openGame,
  pageFolder,
  playToAGame,
  rebuildPage,
  servePage,
  startEndlessGame,
  temporaryFolder,
} from './helpers.mjs';

let browser, context;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});
afterEach(async () => {
  await context?.close();
  context = null;
});

// A phone in the hand: touch only, no hovering pointer; a desktop: a mouse.
const phone = { viewport: { width: 320, height: 480 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktop = { viewport: { width: 320, height: 480 }, hasTouch: false };

// Width and height from a PNG's header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', 'a PNG file');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// Waits until the page's service worker is active (its cache filled), then lists the caches.
async function workerReady(game) {
  return game.page.evaluate(async () => {
    const worker = (await navigator.serviceWorker.ready).active;
    while (worker.state !== 'activated')
      await new Promise((done) => worker.addEventListener('statechange', done, { once: true }));
    return { state: worker.state, caches: await caches.keys() };
  });
}

describe('installing', () => {
  let server;
  before(async () => {
    server = await servePage();
  });
  after(async () => {
    await server?.close();
  });

  test('the manifest names the app, its portrait standalone display, its colours and icons that exist', async () => {
    context = await browser.newContext();
    const failed = [];
    context.on('requestfailed', (request) => failed.push(request.url()));
    context.on(
      'response',
      (response) => response.status() >= 400 && failed.push(`${response.status()} ${response.url()}`),
    );
    const game = await openGame(context, server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    const head = await game.page.evaluate(() => ({
      lang: document.documentElement.lang,
      title: document.title,
      description: document.querySelector('meta[name=description]')?.content,
      ogTitle: document.querySelector('meta[property="og:title"]')?.content,
      ogImage: document.querySelector('meta[property="og:image"]')?.content,
      themeColour: document.querySelector('meta[name=theme-color]')?.content,
      manifest: document.querySelector('link[rel=manifest]')?.href,
      appleIcon: document.querySelector('link[rel=apple-touch-icon]')?.href,
      favicons: [...document.querySelectorAll('link[rel=icon]')].map((link) => link.href),
      pictures: [...document.images].map((image) => image.currentSrc),
    }));
    assert.equal(head.lang, 'en');
    assert.match(head.title, /^tobrix/);
    assert.match(head.description, /sleeping cat/);
    assert.equal(head.ogTitle, 'tobrix');

    const fetchBytes = async (url) => {
      const response = await context.request.get(url);
      assert.equal(response.status(), 200, url);
      return { type: response.headers()['content-type'], bytes: await response.body() };
    };
    const { type, bytes } = await fetchBytes(head.manifest);
    assert.equal(type, 'application/manifest+json');
    const manifest = JSON.parse(bytes.toString('utf8'));
    assert.equal(manifest.short_name, 'tobrix');
    assert.match(manifest.name, /tobrix/);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.start_url, './');
    assert.equal(manifest.scope, './');
    // The title screen's sky and paper, as tools/art draws them.
    assert.equal(manifest.theme_color, '#8fd3f7');
    assert.equal(manifest.background_color, '#fbe9c8');
    assert.equal(head.themeColour, manifest.theme_color);

    const icons = Object.fromEntries(manifest.icons.map((icon) => [`${icon.sizes} ${icon.purpose}`, icon.src]));
    assert.deepEqual(Object.keys(icons).sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    for (const [key, src] of Object.entries(icons)) {
      const icon = await fetchBytes(new URL(src, head.manifest).href);
      assert.equal(pngSize(icon.bytes), key.split(' ')[0], src);
    }
    assert.equal(pngSize((await fetchBytes(head.appleIcon)).bytes), '180x180');
    assert.equal(pngSize((await fetchBytes(new URL(head.ogImage, server.url).href)).bytes), '512x512');
    const ico = (await fetchBytes(head.favicons.find((href) => href.endsWith('.ico')))).bytes;
    assert.deepEqual(
      [ico.readUInt16LE(2), ico.readUInt16LE(4), ico[6]],
      [1, 1, 32],
      'an icon file of one 32 px picture',
    );
    assert.equal(pngSize(ico.subarray(ico.readUInt32LE(18))), '32x32');
    // The loading screen's and the notice's pictures load; nothing the page asks for is missing.
    for (const picture of head.pictures) pngSize((await fetchBytes(picture)).bytes);
    assert.deepEqual(failed, []);
  });

  test('the loading screen counts the bytes of the data as they arrive', async () => {
    context = await browser.newContext();
    let release;
    const held = new Promise((done) => (release = done));
    await context.route('**/index.data', async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    await page.goto(server.url);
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
    context = await browser.newContext();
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
  });

  test("a sheet whose WebP decodes to other pixels than its PNG's is fetched as the PNG", async () => {
    context = await browser.newContext();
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
    context = await browser.newContext();
    try {
      const game = await openGame(context, server.url);
      await game.waitForState('the title', (s) => s.scene === 'title');
      const ready = await workerReady(game);
      assert.equal(ready.state, 'activated');
      assert.equal(ready.caches.filter((name) => name.startsWith('tobrix-')).length, 1);

      await server.close(); // the network is gone: nothing answers on the page's address
      await game.load(server.url);
      assert.notEqual(await game.page.evaluate(() => window.tobrix.servingBuild()), null, 'served by the worker');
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
    context = await browser.newContext();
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

describe("a phone's screen", () => {
  let server;
  before(async () => {
    server = await servePage();
  });
  after(async () => {
    await server?.close();
  });

  test("a phone's first touch asks for fullscreen, and leaving it changes nothing in the game", async () => {
    context = await browser.browser.newContext(phone);
    const game = await openGame(context, server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    await game.tap(buttons.titleStart);
    await game.page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    const before = await game.waitForState('the mode select', (s) => s.scene === 'mode');
    await game.page.evaluate(() => document.exitFullscreen());
    await game.page.waitForFunction(() => !document.fullscreenElement);
    await game.frames(10);
    const after = await game.state();
    assert.equal(after.scene, 'mode');
    assert.equal(after.manager.isAnimating, true);
    assert.deepEqual(after.manager, before.manager);
    await game.tap(buttons.modeEndless);
    await game.waitForState('the how-to screen', (s) => s.scene === 'howto');
    assert.equal(await game.page.evaluate(() => document.fullscreenElement), null, 'asked once, not again');
  });

  test("a desktop browser's click asks for no fullscreen", async () => {
    context = await browser.browser.newContext(desktop);
    const game = await openGame(context, server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    const start = await game.toPage(buttons.titleStart);
    await game.page.mouse.click(start.x, start.y);
    await game.waitForState('the mode select', (s) => s.scene === 'mode');
    assert.equal(await game.page.evaluate(() => window.tobrix.fullscreenAsked), false);
    assert.equal(await game.page.evaluate(() => document.fullscreenElement), null);
  });

  test('a phone held sideways shows the turn notice and the game waits until it is upright again', async () => {
    context = await browser.browser.newContext(phone);
    const game = await openGame(context, server.url);
    await playToAGame(game);
    const notice = game.page.locator('#tobrix-turn');
    assert.equal(await notice.isVisible(), false);

    await game.page.setViewportSize({ width: 480, height: 320 });
    await notice.waitFor({ state: 'visible' });
    assert.equal(await notice.getAttribute('role'), 'alert');
    assert.match(await notice.innerText(), /Turn your phone upright/);
    let state = await game.state();
    assert.equal(state.manager.isAnimating, false, 'paused as in the background');
    assert.equal(await game.page.evaluate(() => window.tobrix.audio.music.paused), true, 'the music waits');
    const time = state.game.time;
    await game.frames(10);
    assert.equal((await game.state()).game.time, time, 'no play time passes sideways');

    await game.page.setViewportSize({ width: 320, height: 480 });
    await notice.waitFor({ state: 'hidden' });
    state = await game.waitForState('the game running again', (s) => s.manager.isAnimating && s.game.time > time);
    assert.equal(state.game.state, 'playing');
  });

  test('a desktop window wider than tall keeps the letter-boxed game running', async () => {
    context = await browser.browser.newContext(desktop);
    const game = await openGame(context, server.url);
    await game.page.setViewportSize({ width: 800, height: 480 });
    await game.frames(10);
    assert.equal(await game.page.locator('#tobrix-turn').isVisible(), false);
    const box = await game.page.locator('#canvas').boundingBox();
    assert.deepEqual([box.width, box.height], [320, 480]);
    assert.equal((await game.state()).manager.isAnimating, true);
  });
});
