// The page's input and fit: the mouse as the finger, one finger at a time,
// the canvas re-fitted (letter-boxed, device pixels) when the window changes,
// and a share request opening the share page in a new tab.
import assert from 'node:assert/strict';
import { afterEach, test } from 'node:test';
import { openGame, serveAndLaunch } from './helpers.mjs';

const web = serveAndLaunch();
let context;
afterEach(async () => {
  await context?.close();
});

async function newGame(options) {
  context = await (options ? web.browser.browser.newContext({ hasTouch: true, ...options }) : web.browser.newContext());
  const game = await openGame(context, web.server.url);
  await game.waitForState('the title', (s) => s.scene === 'title');
  return game;
}

test('a mouse click on the title start button opens the mode select', async () => {
  const game = await newGame();
  const at = await game.toPage({ x: 160, y: 130 });
  await game.page.mouse.click(at.x, at.y);
  await game.waitForState('the mode select', (s) => s.scene === 'mode');
});

test('a second finger is ignored while the first is down', async () => {
  const game = await newGame();
  const start = await game.toPage({ x: 160, y: 130 });
  const elsewhere = await game.toPage({ x: 40, y: 440 });
  const send = (type, points) => game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  // Finger 2 lands on the start button and lifts while finger 1 rests on an empty spot: no tap.
  await send('touchStart', [{ ...elsewhere, id: 1 }]);
  await send('touchStart', [
    { ...elsewhere, id: 1 },
    { ...start, id: 2 },
  ]);
  await game.frames(2);
  await send('touchEnd', [{ ...elsewhere, id: 1 }]);
  await game.frames(30);
  assert.equal((await game.state()).scene, 'title', 'the second finger pressed nothing');
  await send('touchEnd', []);
  // With every finger up, the next one is the touch again.
  await game.tap({ x: 160, y: 130 });
  await game.waitForState('the mode select', (s) => s.scene === 'mode');
});

test('the canvas keeps the design shape in device pixels and re-fits when the window changes', async () => {
  const game = await newGame({ viewport: { width: 400, height: 480 }, deviceScaleFactor: 2 });
  const fit = () =>
    game.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, box: [box.x, box.y, box.width, box.height] };
    });
  assert.deepEqual(await fit(), { width: 640, height: 960, box: [40, 0, 320, 480] });
  await game.page.setViewportSize({ width: 800, height: 600 });
  await game.page.waitForFunction(() => document.getElementById('canvas').width === 800);
  assert.deepEqual(await fit(), { width: 800, height: 1200, box: [200, 0, 400, 600] });
  // Touches land where they are drawn in the new fit.
  await game.tap({ x: 160, y: 130 });
  await game.waitForState('the mode select', (s) => s.scene === 'mode');
});

test('sharing from the title opens the share page with the text in a new tab', async () => {
  const game = await newGame();
  // No network here: the share page is answered by the test itself.
  await context.route('https://twitter.example/**', (route) => route.fulfill({ body: 'shared' }));
  const opened = context.waitForEvent('page');
  await game.tap({ x: 283, y: 200 }); // the title's Twitter button
  const tab = await opened;
  await tab.waitForLoadState();
  const url = decodeURIComponent(tab.url());
  assert.ok(url.startsWith('https://twitter.example/intent/tweet?text='), url);
  assert.match(url, /#Tobrix/);
  await game.waitForLog('WebUtils: postMsg: opened in a new tab');
});
