// The game in Debian's firefox-esr (WebDriver BiDi, an Xvfb display, Mesa's
// WebGL): the title as the headless run draws it, a finger's way into a game,
// a capture, a game over whose record a reload keeps, offline play from the
// service worker, and a new build taking over at the next launch
// (firefox-desktop.test.mjs and firefox-phone.test.mjs have the rest).
import assert from 'node:assert/strict';
import { cpSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { comparePicturesIn } from './compare.mjs';
import { serveAndLaunchFirefox } from './firefox.mjs';
import {
  nativeSim,
  pageFolder,
  playToAGame,
  readFileSync,
  rebuildPage,
  servePage,
  temporaryFolder,
} from './helpers.mjs';

const web = serveAndLaunchFirefox();

const lowestTreat = (state) => state.game.items.reduce((low, item) => (item.y < low.y ? item : low));

test('Firefox draws the title as the headless run does', async () => {
  const game = await web.firefox.openGame(web.server.url);
  try {
    await game.waitForState('the title', (s) => s.scene === 'title');
    await game.frames(60);
    const inBrowser = await game.canvasPicture();
    const folder = temporaryFolder();
    nativeSim(['--seed', '1', '--data', folder], `wait 1.5\nshot ${join(folder, 'title.png')}\n`);
    const headless = readFileSync(join(folder, 'title.png'));
    rmSync(folder, { recursive: true, force: true });
    const difference = await comparePicturesIn(game, inBrowser, headless, 24);
    assert.ok(difference.sameSize, `sizes differ: ${JSON.stringify(difference.sizes)}`);
    assert.ok(difference.differing < 0.04, `${(difference.differing * 100).toFixed(1)}% of the pixels differ`);
  } finally {
    await game.close();
  }
});

test('in Firefox a finger plays into a game, captures a treat, is caught, and a reload keeps the record', async () => {
  const game = await web.firefox.openGame(web.server.url);
  try {
    await playToAGame(game);
    // Every picture came as WebP: Firefox decoded each to the pixels the build hashed.
    const fellBack = await game.evaluate(() =>
      [...window.tobrixFrontFiles, ...window.tobrixLaterFiles]
        .filter((f) => /\.png$/.test(f.name) && !f.webp)
        .map((f) => f.name),
    );
    assert.deepEqual(fellBack, [], 'pictures fetched as PNG instead');
    let state = await game.state();
    const treat = lowestTreat(state);
    await game.touch('touchStart', treat);
    await game.frames(2);
    assert.notEqual((await game.state()).game.hold, null, 'the finger holds the treat');
    for (let y = treat.y - 2; y > 10; y -= 2) {
      await game.touch('touchMove', { x: treat.x, y });
      await game.frames(2);
    }
    await game.touch('touchEnd');
    state = await game.waitForState('the capture', (s) => s.game.score === 1);
    assert.equal(state.game.isCaught, false);

    // A flick up, away from the capture line: caught at once.
    const next = lowestTreat(state);
    await game.touch('touchStart', next);
    await game.touch('touchMove', { x: next.x, y: next.y + 250 });
    await game.touch('touchEnd');
    state = await game.waitForState('the game over', (s) => s.game.state === 'over');
    assert.equal(state.game.isCaught, true);
    await game.waitForLog('データが保存されました。');
    await game.waitForLog('WebUtils: showIcon');

    await game.load(web.server.url);
    state = await game.waitForState('the title after a reload', (s) => s.scene === 'title');
    assert.equal(state.manager.endless.highScore, 1, 'a reload keeps the high score');
    assert.equal(state.manager.endless.playCount, 1);
  } finally {
    await game.close();
  }
});

test('Firefox keeps the page for offline play', async () => {
  const own = await servePage();
  const game = await web.firefox.openGame(own.url);
  try {
    assert.equal(await game.evaluate(() => 'serviceWorker' in navigator), true);
    await game.evaluate(async () => {
      const worker = (await navigator.serviceWorker.ready).active;
      while (worker.state !== 'activated')
        await new Promise((done) => worker.addEventListener('statechange', done, { once: true }));
    });
    await own.close();
    await game.load(own.url);
    assert.match(await game.evaluate(() => window.tobrix.servingBuild()), /^[0-9a-f]{16}$/, 'served by the worker');
    await game.waitForState('the title, offline', (s) => s.scene === 'title');
  } finally {
    await game.close();
    await own.close();
  }
});

test('in Firefox a new build runs from the launch after it was fetched, and the old cache goes', async () => {
  const folder = temporaryFolder();
  cpSync(pageFolder, folder, { recursive: true });
  const own = await servePage(folder);
  const activated = async (game) =>
    game.evaluate(async () => {
      const worker = (await navigator.serviceWorker.ready).active;
      while (worker.state !== 'activated')
        await new Promise((done) => worker.addEventListener('statechange', done, { once: true }));
    });
  try {
    let game = await web.firefox.openGame(own.url);
    await activated(game);
    await game.close();
    game = await web.firefox.openGame(own.url);
    const firstBuild = await game.evaluate(() => window.tobrix.servingBuild());
    assert.match(firstBuild, /^[0-9a-f]{16}$/);
    await game.close();

    rebuildPage(folder);
    game = await web.firefox.openGame(own.url);
    assert.equal(await game.evaluate(() => window.tobrix.servingBuild()), firstBuild, 'the running build, whole');
    assert.equal(await game.evaluate(() => window.tobrixTestBuild ?? null), null);
    await game.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      while (!(registration.waiting && registration.waiting.state === 'installed')) {
        await new Promise((done) => setTimeout(done, 50));
      }
    });
    await game.close();

    game = await web.firefox.openGame(own.url);
    const secondBuild = await game.evaluate(() => window.tobrix.servingBuild());
    assert.notEqual(secondBuild, firstBuild);
    assert.equal(await game.evaluate(() => window.tobrixTestBuild), 'second');
    const names = await game.evaluate(() => caches.keys());
    assert.deepEqual(
      names.filter((name) => name.startsWith('tobrix-')),
      [`tobrix-${secondBuild}`],
    );
    await game.close();
  } finally {
    await own.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
