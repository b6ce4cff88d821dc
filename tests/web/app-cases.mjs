// The app tests one body runs in both browsers: what an install asks for
// (the manifest, the icons, the page's head), fullscreen on a phone's first
// touch, the "turn your phone" notice with the game waiting, and a desktop's
// window left as it is. app.test.mjs runs them in Chromium,
// firefox-phone.test.mjs and firefox-desktop.test.mjs in Firefox.
//
// `open()` gives a new player's game in the browser named `browser`, loaded
// to its first frame, on a phone (a finger, no hovering pointer) or on a
// desktop (a mouse) as the test asks for; it is closed after the test by
// whoever gave it. `web` is what serveAndLaunch (helpers.mjs) or
// serveAndLaunchFirefox (firefox.mjs) gave: `web.open()`, `web.server`.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { buttons, startEndlessGame } from './helpers.mjs';

// Width and height from a PNG's header.
export function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', 'a PNG file');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// A file fetched by the page itself: its status, type and bytes.
async function fetchInPage(game, url) {
  const answer = await game.evaluate(async (address) => {
    const response = await fetch(address);
    const bytes = new Uint8Array(await response.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { status: response.status, type: response.headers.get('content-type'), base64: btoa(text) };
  }, url);
  assert.equal(answer.status, 200, url);
  return { type: answer.type, bytes: Buffer.from(answer.base64, 'base64') };
}

// The "turn your phone" notice as the player sees it.
const turnNotice = () => {
  const notice = document.getElementById('tobrix-turn');
  return { shown: notice.getClientRects().length > 0, role: notice.getAttribute('role'), text: notice.textContent };
};

export function installTests(browser, web) {
  describe(`${browser}: installing`, () => {
    test('the manifest names the app, its portrait standalone display, its colours and icons that exist', async () => {
      const refusedBefore = web.server.refused.length;
      const game = await web.open();
      await game.waitForState('the title', (s) => s.scene === 'title');
      const head = await game.evaluate(() => {
        const address = (value) => value && new URL(value, location.href).href;
        return {
          lang: document.documentElement.lang,
          title: document.title,
          description: document.querySelector('meta[name=description]')?.content,
          ogTitle: document.querySelector('meta[property="og:title"]')?.content,
          ogImage: address(document.querySelector('meta[property="og:image"]')?.content),
          themeColour: document.querySelector('meta[name=theme-color]')?.content,
          manifest: document.querySelector('link[rel=manifest]')?.href,
          appleIcon: document.querySelector('link[rel=apple-touch-icon]')?.href,
          favicons: [...document.querySelectorAll('link[rel=icon]')].map((link) => link.href),
          pictures: [...document.images].map((image) => image.src), // the notice's loads only when shown
        };
      });
      assert.equal(head.lang, 'en');
      assert.match(head.title, /^tobrix/);
      assert.match(head.description, /sleeping cat/);
      assert.equal(head.ogTitle, 'tobrix');

      const { type, bytes } = await fetchInPage(game, head.manifest);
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
        const icon = await fetchInPage(game, new URL(src, head.manifest).href);
        assert.equal(pngSize(icon.bytes), key.split(' ')[0], src);
      }
      assert.equal(pngSize((await fetchInPage(game, head.appleIcon)).bytes), '180x180');
      assert.equal(pngSize((await fetchInPage(game, head.ogImage)).bytes), '512x512');
      const favicon = head.favicons.find((href) => href.endsWith('.ico'));
      const ico = (await fetchInPage(game, favicon)).bytes;
      assert.deepEqual(
        [ico.readUInt16LE(2), ico.readUInt16LE(4), ico[6]],
        [1, 1, 32],
        'an icon file of one 32 px picture',
      );
      assert.equal(pngSize(ico.subarray(ico.readUInt32LE(18))), '32x32');
      // The loading screen's and the notice's pictures load; nothing the page asks for is missing.
      for (const picture of head.pictures) pngSize((await fetchInPage(game, picture)).bytes);
      assert.deepEqual(web.server.refused.slice(refusedBefore), []);
    });
  });
}

export function phoneScreenTests(browser, openPhone) {
  describe(`${browser}: a phone's screen`, () => {
    test('the first touch asks for fullscreen, and leaving it changes nothing in the game', async () => {
      const game = await openPhone();
      await game.waitForState('the title', (s) => s.scene === 'title');
      await game.tap(buttons.titleStart);
      await game.waitFor('fullscreen', () => document.fullscreenElement === document.documentElement);
      const before = await game.waitForState('the mode select', (s) => s.scene === 'mode');
      await game.evaluate(() => document.exitFullscreen());
      await game.waitFor('fullscreen left', () => !document.fullscreenElement);
      await game.frames(10);
      const after = await game.state();
      assert.equal(after.scene, 'mode');
      assert.equal(after.manager.isAnimating, true);
      assert.deepEqual(after.manager, before.manager);
      await game.tap(buttons.modeEndless);
      await game.waitForState('the how-to screen', (s) => s.scene === 'howto');
      assert.equal(await game.evaluate(() => document.fullscreenElement), null, 'asked once, not again');
    });

    test('held sideways it shows the turn notice and the game waits until it is upright again', async () => {
      const game = await openPhone();
      await startEndlessGame(game);
      await game.waitForState('a game', (s) => s.game?.state === 'playing');
      assert.equal((await game.evaluate(turnNotice)).shown, false);

      await game.setViewport({ width: 480, height: 320 });
      await game.waitFor('the turn notice', () => document.getElementById('tobrix-turn').getClientRects().length > 0);
      const notice = await game.evaluate(turnNotice);
      assert.equal(notice.role, 'alert');
      assert.match(notice.text, /Turn your phone upright/);
      let state = await game.state();
      assert.equal(state.manager.isAnimating, false, 'paused as in the background');
      assert.equal(await game.evaluate(() => window.tobrix.audio.music.paused), true, 'the music waits');
      const time = state.game.time;
      await game.frames(10);
      assert.equal((await game.state()).game.time, time, 'no play time passes sideways');

      await game.setViewport({ width: 320, height: 480 });
      await game.waitFor('the notice gone', () => document.getElementById('tobrix-turn').getClientRects().length === 0);
      state = await game.waitForState('the game running again', (s) => s.manager.isAnimating && s.game.time > time);
      assert.equal(state.game.state, 'playing');
    });
  });
}

export function desktopScreenTests(browser, openDesktop) {
  describe(`${browser}: a desktop's window`, () => {
    test('a click asks for no fullscreen, and wider than tall the letter-boxed game runs on', async () => {
      const game = await openDesktop();
      await game.waitForState('the title', (s) => s.scene === 'title');
      await game.click(buttons.titleStart);
      await game.waitForState('the mode select', (s) => s.scene === 'mode');
      assert.equal(await game.evaluate(() => window.tobrix.fullscreenAsked), false);
      assert.equal(await game.evaluate(() => document.fullscreenElement), null);

      await game.setViewport({ width: 800, height: 480 });
      await game.frames(10);
      assert.equal((await game.evaluate(turnNotice)).shown, false);
      const box = await game.evaluate(() => {
        const rect = document.getElementById('canvas').getBoundingClientRect();
        return [rect.width, rect.height];
      });
      assert.deepEqual(box, [320, 480]);
      assert.equal((await game.state()).manager.isAnimating, true);
    });
  });
}
