// The lost-WebGL-context and page-menu tests, one body for both browsers:
// context.test.mjs runs them in Chromium, firefox-desktop.test.mjs in Firefox.
// A lost context (WEBGL_lose_context does what a phone's browser does in the
// background or on a GPU reset): the page claims it, the game waits in the
// background, and once the context is back it is drawn again where it was.
// `open()` gives a new player's game in `browser` (its name, for the test
// names), loaded to its first frame, closed after the test by whoever gave it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { comparePicturesIn, darkShare } from './compare.mjs';
import { buttons } from './helpers.mjs';

// The canvas's WEBGL_lose_context, kept while the context is lost (a lost
// context hands out no extensions).
async function keepLoseExtension(game) {
  const found = await game.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.loseExtension = gl && gl.getExtension('WEBGL_lose_context');
    return !!window.loseExtension;
  });
  assert.ok(found, 'the browser offers WEBGL_lose_context');
}

async function loseContext(game) {
  await game.evaluate(() => window.loseExtension.loseContext());
  await game.waitFor('the page to see the context lost', () => window.tobrix.contextLost === true);
}

async function restoreContext(game) {
  await game.evaluate(() => window.loseExtension.restoreContext());
  await game.waitFor('the page to see the context back', () => window.tobrix.contextLost === false);
  // The first frame after the context came back draws the game again.
  await game.frames(3);
}

// While lost: the browser's frames and the player's touches keep coming, the
// game neither runs nor draws, and it says nothing of GL errors.
async function attemptFramesWhileLost(game) {
  const frames = await game.evaluate(() => window.tobrix.frameCount());
  const state = await game.state();
  await game.tap({ x: 160, y: 200 });
  await game.evaluate(() => window.dispatchEvent(new Event('resize')));
  await game.frames(20);
  assert.equal(await game.evaluate(() => window.tobrix.frameCount()), frames, 'no game frame while lost');
  const now = await game.state();
  assert.equal(now.manager.isAnimating, false, 'the game is in the background');
  assert.equal(now.manager.stoppedControl, 1);
  assert.equal(now.scene, state.scene);
}

async function assertLooksTheSame(game, before, after, what) {
  const difference = await comparePicturesIn(game, before, after, 24);
  assert.ok(difference.sameSize, `${what}: sizes differ`);
  // The only motion left is one frame step of the scene's own animations.
  assert.ok(difference.differing < 0.02, `${what}: ${(difference.differing * 100).toFixed(1)}% of the pixels differ`);
}

function assertNoGlTrouble(game) {
  const trouble = game.log.filter((line) => /GL error|pageerror|cannot load texture|WebGL: /.test(line));
  assert.deepEqual(trouble, []);
}

// The notice of a context that does not come back: null while there is none.
const contextNotice = () => {
  const notice = document.getElementById('tobrix-context-lost');
  return notice && { text: notice.textContent, role: notice.getAttribute('role') };
};

export function contextLossTests(browser, open) {
  describe(`${browser}: a lost WebGL context`, () => {
    test('pauses the game, and twice in a row the restored context draws the same picture and the game goes on', async () => {
      const game = await open();
      await game.waitForState('the title', (s) => s.scene === 'title');
      await game.frames(30);
      await keepLoseExtension(game);
      const before = await game.canvasPicture();

      for (const round of [1, 2]) {
        await loseContext(game);
        await attemptFramesWhileLost(game);
        await restoreContext(game);
        await assertLooksTheSame(game, before, await game.canvasPicture(), `after restore ${round}`);
        const state = await game.waitForState('the title running again', (s) => s.manager.isAnimating);
        assert.equal(state.scene, 'title');
      }
      assert.equal(await game.evaluate(() => window.tobrix.contextLosses), 2);
      assert.ok(game.log.some((line) => line.includes('WebPlatform: the WebGL context was lost')));
      assert.ok(game.log.some((line) => line.includes('GLES2Renderer: new GL context')));

      // The title still answers a tap.
      await game.tap(buttons.titleStart);
      await game.waitForState('the mode select', (s) => s.scene === 'mode');
      assertNoGlTrouble(game);
    });

    test('during a screen change: the cross-fade goes on from where it was and the next screen is drawn', async () => {
      const game = await open();
      await game.waitForState('the title', (s) => s.scene === 'title');
      await keepLoseExtension(game);
      // Lost in the frame that first shows the fade, watched from the page before
      // the tap (from the test's side frames pass between looking and losing,
      // and a loaded machine's frames can end the fade meanwhile).
      const lostInTheFade = game.evaluate(
        () =>
          new Promise((done, fail) => {
            let frames = 0;
            const lose = () => {
              if (window.tobrix.state().scene === 'transition') {
                window.loseExtension.loseContext();
                return done();
              }
              if (++frames > 600) return fail(new Error('no cross-fade within 600 frames of the tap'));
              return requestAnimationFrame(lose);
            };
            lose();
          }),
      );
      await game.touch('touchStart', buttons.titleStart);
      await game.touch('touchEnd');
      await lostInTheFade;
      await game.waitFor('the page to see the context lost', () => window.tobrix.contextLost === true);
      await attemptFramesWhileLost(game);
      assert.equal((await game.state()).scene, 'transition', 'the fade waits with the game');
      await restoreContext(game);
      await game.waitForState('the mode select', (s) => s.scene === 'mode');
      await game.frames(10);
      // Drawn, not black: the mode-select screen's art is on the canvas.
      const black = await darkShare(game, await game.canvasPicture());
      assert.ok(black < 0.5, `${(black * 100).toFixed(0)}% of the mode-select screen is black`);
      assertNoGlTrouble(game);
    });

    test('that does not come back is told in the page, and the notice goes when it does', async () => {
      const game = await open();
      await game.waitForState('the title', (s) => s.scene === 'title');
      await keepLoseExtension(game);
      await loseContext(game);
      await game.waitFor(
        'the notice',
        () => document.getElementById('tobrix-context-lost')?.getClientRects().length > 0,
      );
      const notice = await game.evaluate(contextNotice);
      assert.match(notice.text, /not given it back/);
      assert.equal(notice.role, 'alert');
      await restoreContext(game);
      await game.waitFor('the notice gone', () => !document.getElementById('tobrix-context-lost'));
      await game.waitForState('the title running again', (s) => s.manager.isAnimating);
      assertNoGlTrouble(game);
    });
  });

  describe(`${browser}: the page menu`, () => {
    test('is suppressed over the letter-box and the dialog as over the canvas', async () => {
      const game = await open();
      await game.waitForState('the title', (s) => s.scene === 'title');
      // Escape on the title asks the quit question in a dialog of the page.
      await game.press('Escape');
      await game.waitFor(
        'the quit dialog',
        () => document.getElementById('tobrix-dialog')?.getClientRects().length > 0,
      );
      const prevented = await game.evaluate(() =>
        ['#canvas', 'body', '#tobrix-dialog', '#tobrix-dialog button'].map((selector) => {
          const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 });
          document.querySelector(selector).dispatchEvent(event);
          return [selector, event.defaultPrevented];
        }),
      );
      assert.deepEqual(prevented, [
        ['#canvas', true],
        ['body', true],
        ['#tobrix-dialog', true],
        ['#tobrix-dialog button', true],
      ]);
    });
  });
}
