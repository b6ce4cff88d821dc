// A lost WebGL context (WEBGL_lose_context does what a phone's browser does in
// the background or on a GPU reset): the page claims it, the game waits in the
// background, and once the context is back it is drawn again where it was.
// Also: no page menu anywhere in the page.
import assert from 'node:assert/strict';
import { afterEach, beforeEach, describe, test } from 'node:test';
import { comparePictures, darkShare } from './compare.mjs';
import { openGame, serveAndLaunch } from './helpers.mjs';

const titleStart = { x: 160, y: 130 };
const timeout = 30000;

const web = serveAndLaunch();
let context;
beforeEach(async () => {
  context = await web.browser.newContext();
});
afterEach(async () => {
  await context?.close();
});

// The canvas's WEBGL_lose_context, kept while the context is lost (a lost
// context hands out no extensions).
async function keepLoseExtension(game) {
  const found = await game.page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.loseExtension = gl && gl.getExtension('WEBGL_lose_context');
    return !!window.loseExtension;
  });
  assert.ok(found, 'the browser offers WEBGL_lose_context');
}

async function waitForPage(game, description, test) {
  await game.page.waitForFunction(test, null, { timeout }).catch(() => {
    throw new Error(`timed out waiting for ${description}`);
  });
}

async function loseContext(game) {
  await game.page.evaluate(() => window.loseExtension.loseContext());
  await waitForPage(game, 'the page to see the context lost', () => window.tobrix.contextLost === true);
}

async function restoreContext(game) {
  await game.page.evaluate(() => window.loseExtension.restoreContext());
  await waitForPage(game, 'the page to see the context back', () => window.tobrix.contextLost === false);
  // The first frame after the context came back draws the game again.
  await game.frames(3);
}

// While lost: the browser's frames and the player's touches keep coming, the
// game neither runs nor draws, and it says nothing of GL errors.
async function attemptFramesWhileLost(game) {
  const frames = await game.page.evaluate(() => window.tobrix.frameCount());
  const state = await game.state();
  await game.tap({ x: 160, y: 200 });
  await game.page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await game.frames(20);
  assert.equal(await game.page.evaluate(() => window.tobrix.frameCount()), frames, 'no game frame while lost');
  const now = await game.state();
  assert.equal(now.manager.isAnimating, false, 'the game is in the background');
  assert.equal(now.manager.stoppedControl, 1);
  assert.equal(now.scene, state.scene);
}

function canvasShot(game) {
  return game.page.locator('#canvas').screenshot();
}

async function assertLooksTheSame(before, after, what) {
  const difference = await comparePictures(context, before, after, 24);
  assert.ok(difference.sameSize, `${what}: sizes differ`);
  // The only motion left is one frame step of the scene's own animations.
  assert.ok(difference.differing < 0.02, `${what}: ${(difference.differing * 100).toFixed(1)}% of the pixels differ`);
}

function assertNoGlTrouble(game) {
  const trouble = game.log.filter((line) => /GL error|pageerror|cannot load texture|WebGL: /.test(line));
  assert.deepEqual(trouble, []);
}

describe('a lost WebGL context', () => {
  test('pauses the game, and twice in a row the restored context draws the same picture and the game goes on', async () => {
    const game = await openGame(context, web.server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    await game.frames(30);
    await keepLoseExtension(game);
    const before = await canvasShot(game);

    for (const round of [1, 2]) {
      await loseContext(game);
      await attemptFramesWhileLost(game);
      await restoreContext(game);
      await assertLooksTheSame(before, await canvasShot(game), `after restore ${round}`);
      const state = await game.waitForState('the title running again', (s) => s.manager.isAnimating);
      assert.equal(state.scene, 'title');
    }
    assert.equal(await game.page.evaluate(() => window.tobrix.contextLosses), 2);
    assert.ok(game.log.some((line) => line.includes('WebPlatform: the WebGL context was lost')));
    assert.ok(game.log.some((line) => line.includes('GLES2Renderer: new GL context')));

    // The title still answers a tap.
    await game.tap(titleStart);
    await game.waitForState('the mode select', (s) => s.scene === 'mode');
    assertNoGlTrouble(game);
  });

  test('during a screen change: the cross-fade goes on from where it was and the next screen is drawn', async () => {
    const game = await openGame(context, web.server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    await keepLoseExtension(game);
    // Lost in the frame that first shows the fade, watched from the page before
    // the tap (from the test's side frames pass between looking and losing,
    // and a loaded machine's frames can end the fade meanwhile).
    const lostInTheFade = game.page.evaluate(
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
    await game.touch('touchStart', titleStart);
    await game.touch('touchEnd');
    await lostInTheFade;
    await waitForPage(game, 'the page to see the context lost', () => window.tobrix.contextLost === true);
    await attemptFramesWhileLost(game);
    assert.equal((await game.state()).scene, 'transition', 'the fade waits with the game');
    await restoreContext(game);
    await game.waitForState('the mode select', (s) => s.scene === 'mode');
    await game.frames(10);
    // Drawn, not black: the mode-select screen's art is on the canvas.
    const shot = await canvasShot(game);
    const black = await darkShare(game.page, shot);
    assert.ok(black < 0.5, `${(black * 100).toFixed(0)}% of the mode-select screen is black`);
    assertNoGlTrouble(game);
  });

  test('that does not come back is told in the page, and the notice goes when it does', async () => {
    const game = await openGame(context, web.server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    await keepLoseExtension(game);
    await loseContext(game);
    const notice = game.page.locator('#tobrix-context-lost');
    await notice.waitFor({ state: 'visible', timeout });
    assert.match(await notice.innerText(), /not given it back/);
    assert.equal(await notice.getAttribute('role'), 'alert');
    await restoreContext(game);
    await notice.waitFor({ state: 'detached', timeout });
    await game.waitForState('the title running again', (s) => s.manager.isAnimating);
    assertNoGlTrouble(game);
  });
});

describe('the page menu', () => {
  test('is suppressed over the letter-box and the dialog as over the canvas', async () => {
    const game = await openGame(context, web.server.url);
    await game.waitForState('the title', (s) => s.scene === 'title');
    // Escape on the title asks the quit question in a dialog of the page.
    await game.page.keyboard.press('Escape');
    await game.page.locator('#tobrix-dialog').waitFor({ state: 'visible', timeout });
    const prevented = await game.page.evaluate(() =>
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
