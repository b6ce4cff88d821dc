// The page served by its leaderboard (tobrix-board --page): it knows its board,
// takes a ticket for the next game, and RANKING shows the three boards over
// the game, names as text and the player's own line marked; with the board
// gone it says so in a line.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { api, boardNameTests, boardProgram, startBoard, stopBoards } from './board-cases.mjs';
import { launchBrowser, nativeBuild, openGame, playToAGame, playToGameOver } from './helpers.mjs';

const simProgram = join(nativeBuild, 'apps/tobrix-sim/tobrix-sim');

describe('the leaderboard in the page', { skip: !existsSync(boardProgram) && 'no native tobrix-board' }, () => {
  let browser, folder;
  before(async () => {
    browser = await launchBrowser();
    folder = mkdtempSync(join(tmpdir(), 'tobrix-web-board-'));
  });
  after(async () => {
    await stopBoards();
    await browser?.close();
  });

  test('RANKING shows the boards with names as text, the player marked; an unreachable board is one line', async () => {
    const board = await startBoard(folder, ['--ticket-seeds-from', '3']);
    // A real game on the board first: a short game from seed 3, recorded by tobrix-sim.
    writeFileSync(
      join(folder, 'game.sim'),
      'options --platform android --size 320x480\ngame short 3 0\nwait 5\n' +
        'down 273 81\ndrag 273 81 273 30 1\nframes 2\nwait 62\n',
    );
    execFileSync(simProgram, ['--record-game', join(folder, 'game.rec'), join(folder, 'game.sim')], {
      stdio: 'ignore',
    });
    const recording = readFileSync(join(folder, 'game.rec'), 'utf8');
    const context = await browser.newContext();
    const game = await openGame(context, board.url);
    const page = game.page;
    // The page knows its board and takes the board's first ticket for its next game.
    await page.waitForFunction(() => window.tobrix.board.present === true && window.tobrix.board.ticket !== null);
    const { ticket, player } = await page.evaluate(() => ({
      ticket: window.tobrix.board.ticket,
      player: window.tobrix.board.identity().player,
    }));
    assert.equal(ticket.seed, 3);
    // The recorded game sent on that ticket as this player, under a name that looks like markup.
    const sent = await api(board.url, 'api/v1/games', {
      ticket: ticket.ticket,
      player,
      name: '<img src=x>',
      mode: 'short',
      score: 1,
      replay: recording,
    });
    assert.equal(sent.status, 201, JSON.stringify(sent.body));

    await page.evaluate(() => window.tobrix.board.show());
    await page.waitForFunction(() => document.getElementById('tobrix-ranking')?.dataset.shown === 'endless');
    assert.match(await page.textContent('#tobrix-ranking .status'), /No scores yet/);
    await page.click('#tobrix-ranking button[data-board="short"]');
    await page.waitForFunction(() => document.querySelectorAll('#tobrix-ranking .entries li').length === 1);
    assert.equal(await page.textContent('#tobrix-ranking .entries li.mine .name'), '<img src=x>');
    assert.equal(await page.locator('#tobrix-ranking img').count(), 0, 'a name never becomes markup');

    await board.stop();
    await page.click('#tobrix-ranking button[data-board="total"]');
    await page.waitForFunction(() =>
      /cannot be reached/.test(document.querySelector('#tobrix-ranking .status').textContent),
    );
    await page.click('#tobrix-ranking .close');
    assert.equal(await page.isHidden('#tobrix-ranking'), true);
    await context.close();
  });

  boardNameTests('Chromium', async (url) => {
    const context = await browser.newContext();
    const game = await openGame(context, url);
    game.close = () => context.close();
    return game;
  });

  test('a game played in the page is accepted at its true score; its recording tampered with is refused', async () => {
    const boardFolder = mkdtempSync(join(tmpdir(), 'tobrix-web-board-game-'));
    let board = await startBoard(boardFolder, ['--ticket-seeds-from', '3']);
    const context = await browser.newContext();
    const game = await openGame(context, board.url);
    const page = game.page;
    await page.waitForFunction(() => window.tobrix.board.armed === 3); // the next game plays the ticket's seed
    // The game tells the page as each game begins: the page reads no recording to learn it.
    await page.evaluate(() => {
      window.gamesBegan = [];
      document.addEventListener('tobrix-game-began', (event) => window.gamesBegan.push(event.detail));
      const recording = window.tobrix.recording;
      window.recordingsRead = 0;
      window.tobrix.recording = () => (++window.recordingsRead, recording());
    });

    // An endless game: one treat captured, then a flick the cat catches at once.
    await playToAGame(game);
    assert.deepEqual(await page.evaluate(() => window.gamesBegan), [{ mode: 'endless', seed: 3, skipped: 0 }]);
    // The game is the ticket's from its start, and the next game's ticket is taken then.
    assert.equal(await page.evaluate(() => window.tobrix.board.playing?.seed), 3);
    await page.waitForFunction(() => window.tobrix.board.armed === 4);
    assert.equal(await page.evaluate(() => window.recordingsRead), 0, 'no recording read while the game is played');
    await playToGameOver(game);

    // The page sent the game on its ticket, and the board took it at its score.
    await page.waitForFunction(() => window.tobrix.board.sent.length === 1, null, { timeout: 60000 });
    const answer = await page.evaluate(() => window.tobrix.board.sent[0]);
    assert.equal(answer.status, 201, JSON.stringify(answer.body));
    assert.equal(answer.body.score, 1);
    assert.equal(answer.body.rank.endless, 1);
    const recording = await page.evaluate(() => window.tobrix.recording());
    assert.match(recording, /^game endless 3 0$/m);
    assert.equal(await page.evaluate(() => window.tobrix.board.armed), 4, "the next game's seed is armed still");
    const player = await page.evaluate(() => window.tobrix.board.identity().player);
    assert.equal((await api(board.url, 'api/v1/boards/endless')).body.entries[0].score, 1);
    // A new player's shown name has random digits of its own, never the secret's.
    const fresh = await page.evaluate(() =>
      [0, 1, 2].map(() => {
        localStorage.removeItem('tobrix-board');
        const made = window.tobrix.board.identity();
        return { player: made.player, name: made.name };
      }),
    );
    for (const made of fresh) assert.match(made.name, /^Cat thief [0-9a-f]{4}$/);
    assert.ok(
      fresh.some((made) => !made.name.endsWith(made.player.slice(0, 4))),
      JSON.stringify(fresh),
    );
    await context.close();
    await board.stop();

    // The same recording, changed. A board started afresh issues seed 3 again.
    const firstDown = /^down (\S+) (\S+)$/m.exec(recording);
    // Every frame's step a quarter: the `step` lines and the 1/60 s a recording starts at.
    const quarterSteps = recording
      .replace(/^step (\S+)$/gm, (line, step) => `step ${Number(step) / 4}`)
      .replace(/^(game .*)$/m, `$1\nstep ${1 / 240}`);
    assert.notEqual(quarterSteps, recording);
    const cases = [
      ['the score changed by one', recording, 2, 0, /^score differs: the replay scores 1/],
      ['a touch moved', recording.replace(firstDown[0], 'down 20 400'), 1, 0, /^(score differs|game not over)/],
      ['the frame steps changed', quarterSteps, 1, 0, /^(score differs|game not over)/],
      ["another ticket's seed", recording, 1, 1, /^seed differs: the replay plays seed 3, the ticket's is 4/],
    ];
    for (const [what, replay, score, ticketsFirst, reason] of cases) {
      // A database of its own too: the player's games are rate-limited across
      // the processes on one database, and these cases send eight.
      board = await startBoard(mkdtempSync(join(tmpdir(), 'tobrix-web-board-case-')), ['--ticket-seeds-from', '3']);
      for (let skip = 0; skip < ticketsFirst; ++skip) await api(board.url, 'api/v1/tickets', {});
      const ticket = (await api(board.url, 'api/v1/tickets', {})).body.ticket;
      const refused = await api(board.url, 'api/v1/games', {
        ticket,
        player,
        name: 'Me',
        mode: 'endless',
        score,
        replay,
      });
      assert.equal(refused.status, 422, `${what}: ${JSON.stringify(refused.body)}`);
      assert.match(refused.body.error, reason, what);
      // The ticket of a refused game is spent: sent again, the untouched game is refused for it.
      const reused = await api(board.url, 'api/v1/games', {
        ticket,
        player,
        name: 'Me',
        mode: 'endless',
        score: 1,
        replay: recording,
      });
      assert.match(reused.body.error, /^ticket used/, what);
      await board.stop();
    }
  });
});
