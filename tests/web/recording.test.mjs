// A game played in the real page is recorded as it is played: the recording
// the page gives (window.tobrix.recording()) is accepted by the native
// verifier (tobrix-sim --verify) with the score the page showed and the seed
// the page was given for the game (window.tobrix.setNextGameSeed); and so is
// a game on a busy page, at the display's steady step (clock-cases.mjs, run in
// Firefox too).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { frameClockTests } from './clock-cases.mjs';
import { openGame, playToAGame, playToGameOver, serveAndLaunch, verifyNatively } from './helpers.mjs';

const web = serveAndLaunch();

test('a game played in the page verifies natively at the score the page showed', async (t) => {
  const context = await web.browser.newContext();
  const game = await openGame(context, web.server.url);
  assert.equal(await game.page.evaluate(() => window.tobrix.recording()), '', 'no game yet');
  await game.page.evaluate(() => window.tobrix.setNextGameSeed(424242));
  await playToAGame(game);
  const state = await playToGameOver(game);

  const recording = await game.page.evaluate(() => window.tobrix.recording());
  const lines = recording.split('\n');
  assert.match(lines[1], /^options --platform android --size \d+x\d+$/);
  assert.equal(lines[3], 'game endless 424242 0', 'the game is seeded as the page asked');
  assert.ok(recording.includes('\nmoves '), 'the finger moves on the grid are packed');
  t.diagnostic(`recording: ${recording.length} bytes, ${lines.filter((l) => l.startsWith('step ')).length} step lines`);
  const verdict = verifyNatively(recording);
  assert.equal(verdict.error, '');
  assert.equal(verdict.ok, true);
  assert.equal(verdict.mode, 'endless');
  assert.equal(verdict.gameOver, true);
  assert.equal(verdict.score, state.game.score, 'the score the page showed');
  assert.equal(verdict.seed, 424242);
  assert.equal(verdict.skipped, 0);
  await context.close();
});

frameClockTests('Chromium', () => web.open());
