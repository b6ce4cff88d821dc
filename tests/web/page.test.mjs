// The game in headless chromium, played by real touches (DevTools protocol
// touch events reach the page's touch handlers as a finger's would).
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { comparePictures } from './compare.mjs';
import { nativeSim, openGame, playToAGame, readFileSync, serveAndLaunch, temporaryFolder } from './helpers.mjs';

const web = serveAndLaunch();
let context;
// Each test is a new player: its own storage.
beforeEach(async () => {
  context = await web.browser.newContext();
});
afterEach(async () => {
  await context?.close();
});

// The treat nearest the bottom, where a finger can take it without the cat seeing much of a drag.
function lowestTreat(state) {
  return state.game.items.reduce((low, item) => (item.y < low.y ? item : low));
}

describe('the page', () => {
  test('draws the title as the headless run does', async () => {
    const game = await openGame(context, web.server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    await game.frames(60);
    const inBrowser = await game.page.locator('#canvas').screenshot();
    const folder = temporaryFolder();
    nativeSim(['--seed', '1', '--data', folder], `wait 1.5\nshot ${join(folder, 'title.png')}\n`);
    const headless = readFileSync(join(folder, 'title.png'));
    rmSync(folder, { recursive: true, force: true });
    const difference = await comparePictures(context, inBrowser, headless, 24);
    assert.ok(difference.sameSize, `sizes differ: ${JSON.stringify(difference.sizes)}`);
    // The sleeping cat's Zz move between the two moments; everything else matches.
    assert.ok(difference.differing < 0.04, `${(difference.differing * 100).toFixed(1)}% of the pixels differ`);
  });

  test('a player goes from the title into a game, captures a treat, is punched, and the record stays', async () => {
    const game = await openGame(context, web.server.url);
    await playToAGame(game);

    // A slow drag of the lowest treat down past the capture line captures it.
    let state = await game.state();
    const treat = lowestTreat(state);
    await game.touch('touchStart', treat);
    await game.frames(2);
    state = await game.state();
    assert.notEqual(state.game.hold, null, 'the finger holds the treat');
    for (let y = treat.y - 2; y > 10; y -= 2) {
      await game.touch('touchMove', { x: treat.x, y });
      await game.frames(2);
    }
    await game.touch('touchEnd');
    state = await game.waitForState('the capture', (s) => s.game.score === 1);
    assert.equal(state.game.state, 'playing');
    assert.equal(state.game.isCaught, false);

    // A fast drag (up, away from the capture line): the cat catches the finger at once and punches.
    const next = lowestTreat(await game.state());
    await game.drag(next, { x: next.x, y: next.y + 250 }, 1, 0);
    state = await game.waitForState('the game over', (s) => s.game.state === 'over');
    assert.equal(state.game.isCaught, true);
    assert.equal(state.game.score, 1);
    assert.ok(
      game.log.some((line) => line.startsWith('★スピードが上限を超えました')),
      'over the speed limit',
    );
    await game.page.waitForFunction(() => window.tobrix.audio.played.some((p) => p.name === 'game_punch.mp3'));
    await game.waitForLog('WebUtils: showIcon'); // the result screen is shown
    assert.ok(game.log.includes('データが保存されました。'), 'the game over saved the record');
    assert.equal(state.manager.endless.highScore, 1);

    await game.load(web.server.url);
    state = await game.waitForState('the title after a reload', (s) => s.scene === 'title');
    assert.equal(state.manager.endless.highScore, 1, 'a reload keeps the high score');
    assert.equal(state.manager.endless.playCount, 1);

    // A closed tab too: the save was written before the page went.
    await game.page.close();
    const again = await openGame(context, web.server.url);
    state = await again.waitForState('the title in a new tab', (s) => s.scene === 'title');
    assert.equal(state.manager.endless.highScore, 1, 'a new tab reads the high score');
  });

  test('a saved document the page cannot use is kept aside in storage, and no copy is overwritten', async () => {
    const game = await openGame(context, web.server.url);
    const storage = () => game.page.evaluate(() => ({ ...window.localStorage }));
    const tampered = (plays) =>
      JSON.stringify({
        app_data: `{"normal_":{"playCount":${plays}}}`,
        hash_app_data: 'not the marker',
      });
    const soundSwitch = { x: 40, y: 200 };
    for (const [round, plays] of [
      [1, 4],
      [2, 9],
    ]) {
      await game.page.evaluate((text) => window.localStorage.setItem('tobrix/settings.json', text), tampered(plays));
      await game.load(web.server.url);
      await game.waitForState('the title', (s) => s.scene === 'title');
      await game.tap(soundSwitch); // the sound switch saves
      await game.waitForLog(
        `UserDefault: the settings file (a saved document of another marker) is kept as /tobrix-data/settings.json.bad-${round}`,
      );
      const stored = await storage();
      assert.equal(
        stored['tobrix/settings.json.copies'],
        round === 1 ? 'settings.json.bad-1\n' : 'settings.json.bad-1\nsettings.json.bad-2\n',
      );
      assert.equal(stored['tobrix/settings.json.copy-0'], tampered(4), 'the first copy stays as it was');
      if (round === 2) assert.equal(stored['tobrix/settings.json.copy-1'], tampered(9));
      assert.match(stored['tobrix/settings.json'], /"hash_app_data":"Hq3ZrN8cY1uTf6Js"/, 'the new save');
    }
  });

  test('saving the settings again and again keeps one settings file in the page, not every one it replaced', async () => {
    const game = await openGame(context, web.server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    const soundSwitch = { x: 40, y: 200 };
    // The files the page's file system still holds under the settings' name
    // (written beside, then renamed over the old one at each save).
    const settingsFiles = () =>
      game.page.evaluate(() => {
        let count = 0;
        for (let node of FS.nameTable) for (; node; node = node.name_next) if (node.name === 'settings.json') ++count;
        return count;
      });
    for (let save = 1; save <= 4; ++save) {
      await game.tap(soundSwitch); // the sound switch saves
      await game.page.waitForFunction(
        (on) => JSON.parse(window.localStorage.getItem('tobrix/settings.json')).app_data.includes(`"isSound":${on}`),
        save % 2 === 0,
      );
    }
    assert.equal(await settingsFiles(), 1);
    assert.equal((await game.state()).manager.common.isSound, true, 'the last save is the one read');
  });

  test('stored copies aside come back only under the names the settings give them', async () => {
    const game = await openGame(context, web.server.url);
    // An index from storage the page does not control: a leading zero and a
    // way out of the folder beside a true copy's name.
    await game.page.evaluate(() => {
      localStorage.setItem(
        'tobrix/settings.json.copies',
        'settings.json.bad-01\nsettings.json.bad-2\n../settings.json\n',
      );
      for (const slot of [0, 1, 2]) localStorage.setItem(`tobrix/settings.json.copy-${slot}`, `copy ${slot}`);
    });
    await game.load(web.server.url);
    const restored = await game.page.evaluate(() => ({
      copies: FS.readdir('/tobrix-data').filter((name) => name.startsWith('settings.json.bad')),
      second: FS.readFile('/tobrix-data/settings.json.bad-2', { encoding: 'utf8' }),
      outside: FS.analyzePath('/settings.json').exists,
    }));
    assert.deepEqual(restored, { copies: ['settings.json.bad-2'], second: 'copy 1', outside: false });
  });

  test('Escape asks before leaving the game in a dialog of the page', async () => {
    const game = await openGame(context, web.server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    await game.page.keyboard.press('Escape');
    const dialog = game.page.locator('#tobrix-dialog');
    await dialog.waitFor();
    assert.match(await dialog.innerText(), /Quit tobrix\?/);
    await dialog.getByRole('button', { name: 'Keep playing' }).click();
    await game.waitForLog('WebPlatform: ExitAd: asked "Quit tobrix?": keep playing');
    const frames = await game.page.evaluate(() => window.tobrix.frameCount());
    await game.frames(5);
    assert.ok((await game.page.evaluate(() => window.tobrix.frameCount())) > frames, 'the game goes on');

    await game.page.keyboard.press('Escape');
    await dialog.getByRole('button', { name: 'Quit' }).click();
    await game.waitForLog('WebPlatform: ExitAd: asked "Quit tobrix?": quit');
    await game.page.getByRole('button', { name: 'Play again' }).waitFor();
    assert.equal((await game.state()).manager.isAnimating, false, 'the game has stopped');
    const stopped = await game.page.evaluate(() => window.tobrix.frameCount());
    await game.frames(5);
    assert.equal(await game.page.evaluate(() => window.tobrix.frameCount()), stopped, 'no frame runs after quitting');
  });

  test('a hidden page pauses the game and a shown one resumes it', async () => {
    const game = await openGame(context, web.server.url);
    await playToAGame(game);
    // Headless chromium keeps every page visible: the page's visibility is
    // set as a browser sets it when the tab is switched, and the event fired.
    const setHidden = (hidden) =>
      game.page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', {
          configurable: true,
          get: () => (h ? 'hidden' : 'visible'),
        });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await setHidden(true);
    let state = await game.state();
    assert.equal(state.manager.isAnimating, false);
    assert.equal(state.manager.stoppedControl, 1);
    assert.equal(await game.page.evaluate(() => window.tobrix.audio.music.paused), true, 'the music is paused');
    const time = state.game.time;
    await game.frames(10);
    assert.equal((await game.state()).game.time, time, 'no play time passes while hidden');

    await setHidden(false);
    state = await game.waitForState('the game running again', (s) => s.manager.isAnimating && s.game.time > time);
    assert.equal(state.game.state, 'playing');
    assert.equal(await game.page.evaluate(() => window.tobrix.audio.music.paused), false, 'the music goes on');
  });
});
