// A game played in the real page is recorded as it is played: the recording
// the page gives (window.tobrix.recording()) is accepted by the native
// verifier (tobrix-sim --verify) with the score the page showed and the seed
// the page was given for the game (window.tobrix.setNextGameSeed).
import assert from 'node:assert/strict';
import { rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { nativeSim, openGame, playToAGame, serveAndLaunch, temporaryFolder } from './helpers.mjs';

const web = serveAndLaunch();

function lowestTreat(state) {
  return state.game.items.reduce((low, item) => (item.y < low.y ? item : low));
}

test('a game played in the page verifies natively at the score the page showed', async (t) => {
  const context = await web.browser.newContext();
  const game = await openGame(context, web.server.url);
  assert.equal(await game.page.evaluate(() => window.tobrix.recording()), '', 'no game yet');
  await game.page.evaluate(() => window.tobrix.setNextGameSeed(424242));
  await playToAGame(game);

  // A slow drag of the lowest treat down past the capture line, then a flick
  // away from it: the cat catches the finger and the game is over.
  let state = await game.state();
  const treat = lowestTreat(state);
  await game.touch('touchStart', treat);
  await game.frames(2);
  for (let y = treat.y - 2; y > 10; y -= 2) {
    await game.touch('touchMove', { x: treat.x, y });
    await game.frames(2);
  }
  await game.touch('touchEnd');
  await game.waitForState('the capture', (s) => s.game.score >= 1);
  const next = lowestTreat(await game.state());
  await game.drag(next, { x: next.x, y: next.y + 250 }, 1, 0);
  state = await game.waitForState('the game over', (s) => s.game.state === 'over');

  const recording = await game.page.evaluate(() => window.tobrix.recording());
  const lines = recording.split('\n');
  assert.match(lines[1], /^options --platform android --size \d+x\d+$/);
  assert.equal(lines[3], 'game endless 424242 0', 'the game is seeded as the page asked');
  assert.ok(recording.includes('\nmoves '), 'the finger moves on the grid are packed');
  t.diagnostic(`recording: ${recording.length} bytes, ${lines.filter((l) => l.startsWith('step ')).length} step lines`);
  const folder = temporaryFolder();
  try {
    const file = join(folder, 'game.sim');
    writeFileSync(file, recording);
    const verdict = JSON.parse(nativeSim(['--verify', file], ''));
    assert.equal(verdict.error, '');
    assert.equal(verdict.ok, true);
    assert.equal(verdict.mode, 'endless');
    assert.equal(verdict.gameOver, true);
    assert.equal(verdict.score, state.game.score, 'the score the page showed');
    assert.equal(verdict.seed, 424242);
    assert.equal(verdict.skipped, 0);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  await context.close();
});
