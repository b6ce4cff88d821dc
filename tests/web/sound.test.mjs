// Sound in the page: every shipped file decodes through Web Audio, nothing
// plays before the player's first gesture, and the first effect follows it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openGame, serveAndLaunch } from './helpers.mjs';

const web = serveAndLaunch();

const audio = (game, read) => game.page.evaluate(read);

test('the thirteen sound files decode and the first effect plays after the first touch', async () => {
  const game = await openGame(await web.browser.newContext(), web.server.url);
  await game.page.waitForFunction(
    () => window.tobrix.audio && window.tobrix.audio.decoded + window.tobrix.audio.failed.length === 13,
  );
  const decoded = await audio(game, () => {
    const a = window.tobrix.audio;
    return { failed: a.failed, names: Object.keys(a.buffers).map(a.name).sort() };
  });
  assert.deepEqual(decoded.failed, []);
  assert.deepEqual(decoded.names, [
    'cmm_click.mp3',
    'game_bgm.mp3',
    'game_cat.mp3',
    'game_chicken.mp3',
    'game_crow.mp3',
    'game_fly.mp3',
    'game_get.mp3',
    'game_handclap.mp3',
    'game_punch.mp3',
    'game_result_score.mp3',
    'game_start.mp3',
    'game_stop.mp3',
    'game_tail.mp3',
  ]);
  // The game's effects volume reached the effects' gain node.
  assert.ok(Math.abs((await audio(game, () => window.tobrix.audio.effects.gain.value)) - 0.8) < 1e-6);
  // The music loops over its sound alone: a buffer that kept the encoder's
  // padding loops inside it, one the browser trimmed loops whole.
  const loop = await audio(game, () => {
    const a = window.tobrix.audio;
    const path = Object.keys(a.buffers).find((p) => p.endsWith('game_bgm.mp3'));
    return { points: a.loops[path], duration: a.buffers[path].duration, length: a.buffers[path].length };
  });
  assert.ok(
    loop.points[0] >= 0 && loop.points[1] <= loop.duration && loop.points[1] - loop.points[0] > 23.9,
    JSON.stringify(loop),
  );
  // The browser's own decoder plays the loop without a gap: at the seam (its
  // end, then its start) at most 10 ms of 1 ms blocks 40 dB under the music.
  const seam = await audio(game, () => {
    const a = window.tobrix.audio;
    const path = Object.keys(a.buffers).find((p) => p.endsWith('game_bgm.mp3'));
    const buffer = a.buffers[path],
      rate = buffer.sampleRate,
      data = buffer.getChannelData(0);
    const from = Math.round(a.loops[path][0] * rate),
      to = Math.round(a.loops[path][1] * rate);
    let sum = 0;
    for (let i = from; i < to; ++i) sum += data[i] * data[i];
    const floor = Math.sqrt(sum / (to - from)) * Math.pow(10, -40 / 20),
      block = Math.floor(rate / 1000);
    const quiet = (start, step) => {
      let blocks = 0;
      for (let at = start; at >= from && at + block <= to; at += step * block, ++blocks) {
        let s2 = 0;
        for (let i = at; i < at + block; ++i) s2 += data[i] * data[i];
        if (Math.sqrt(s2 / block) > floor) break;
      }
      return blocks;
    };
    return { end: quiet(to - block, -1), start: quiet(from, 1) };
  });
  assert.ok(seam.end + seam.start <= 10, `silence at the music's seam: ${JSON.stringify(seam)} ms`);

  await game.waitForState('the title', (s) => s.scene === 'title');
  await game.frames(10);
  assert.deepEqual(await audio(game, () => window.tobrix.audio.played), [], 'nothing plays before a gesture');
  const touched = await game.page.evaluate(() => performance.now());
  await game.tap({ x: 160, y: 130 }); // the title's start button clicks
  await game.page.waitForFunction(() => window.tobrix.audio.played.length > 0);
  const first = await audio(game, () => window.tobrix.audio.played[0]);
  assert.equal(first.name, 'cmm_click.mp3');
  assert.ok(first.at >= touched, 'played after the touch');
  await game.page.waitForFunction(() => window.tobrix.audio.context.state === 'running');
});
