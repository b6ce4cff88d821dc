// The page and its leaderboard, the bodies both browsers run: board.test.mjs
// in Chromium, firefox-desktop.test.mjs in Firefox. A board is a native
// tobrix-board on a SQLite file of its own, serving the page; `open(url)`
// gives a game loaded at `url` to its first frame, with evaluate(fn, arg)
// and close().
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { nativeBuild, pageFolder } from './helpers.mjs';

// The boards started and not stopped yet: a failed test's too are stopped
// after the file's tests (a board left running holds the test file open).
const running = new Set();
export const boardProgram = join(nativeBuild, 'apps/tobrix-board/tobrix-board');

// A board on a fresh SQLite file serving the page; resolves once it listens.
export function startBoard(folder, extra = []) {
  const child = spawn(
    boardProgram,
    ['--db', `sqlite:${join(folder, 'board.sqlite3')}`, '--port', '0', '--page', pageFolder, ...extra],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  return new Promise((done, fail) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /listening on (http:\/\/[^\s]+)/.exec(out);
      if (found) {
        const board = {
          url: found[1],
          stop: () => {
            running.delete(board);
            if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
            return new Promise((gone) => {
              child.once('exit', gone);
              child.kill();
            });
          },
        };
        running.add(board);
        done(board);
      }
    });
    child.once('exit', (code) => fail(new Error(`tobrix-board ended (${code}) before it listened`)));
  });
}

export async function api(url, path, body) {
  const response = await fetch(new URL(path, url), {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() };
}

export async function stopBoards() {
  for (const board of [...running]) await board.stop();
}

// The name shown on the boards keeps to the board's own rule, which the page
// asks the game's code: a kept name the board would refuse (an older page's,
// or edited by hand) is made anew, a typed one is trimmed, cut to 16 whole
// characters and taken only when the board would show it.
export function boardNameTests(browser, open) {
  test(
    `${browser}: the shown name keeps to the board's rule, kept or typed`,
    { skip: !existsSync(boardProgram) && 'no native tobrix-board' },
    async () => {
      const board = await startBoard(mkdtempSync(join(tmpdir(), 'tobrix-web-board-names-')), [
        '--games-per-minute',
        '0',
        '--player-games-per-minute',
        '0',
      ]);
      const game = await open(board.url);
      try {
        const cat = '\u{1f63a}'; // two UTF-16 units
        // [what, name, shown by the board, what the page keeps when it is typed (null: the name before)]
        const cases = [
          ['a split surrogate pair', 'Cat ' + cat.slice(0, 1), false, null],
          ['a lone low surrogate before a letter', cat.slice(1) + 'a', false, null],
          ['a control character', 'bell\u0007', false, null],
          ['a tab inside', 'tab\there', false, null],
          ['17 characters', 'seventeen chars!!', false, 'seventeen chars!'],
          ['a letter and 16 emoji', 'a' + cat.repeat(16), false, 'a' + cat.repeat(15)],
          ['empty', '', false, null],
          ['only spaces', '   ', false, null],
          ['only ideographic spaces', '\u3000\u3000', false, null],
          ['Japanese', 'ねこ泥棒 Ann', true, 'ねこ泥棒 Ann'],
          ['16 emoji', cat.repeat(16), true, cat.repeat(16)],
          ['spaces around', '  Ann  ', true, 'Ann'],
        ];
        const player = await game.evaluate(() => window.tobrix.board.identity().player);
        // Names go into the page as UTF-16 units: a lone surrogate stays one.
        const units = (text) => Array.from({ length: text.length }, (_, at) => text.charCodeAt(at));
        await game.evaluate(() => window.tobrix.board.show());
        for (const [what, name, shown, typed] of cases) {
          // The board's own verdict (a lone surrogate is refused as JSON already).
          const sent = await api(board.url, 'api/v1/games', {
            ticket: 'no-such-ticket',
            player,
            name,
            mode: 'endless',
            score: 0,
            replay: '',
          });
          if (shown) assert.match(sent.body.error, /^ticket unknown/, what);
          else assert.match(`${sent.status} ${sent.body.error}`, /^400 (name: |the request is not JSON)/, what);

          const seen = await game.evaluate(
            ([codes, player]) => {
              const name = String.fromCharCode(...codes);
              const problem = window.tobrix.boardNameProblem(name);
              localStorage.setItem('tobrix-board', JSON.stringify({ player, name }));
              const stored = window.tobrix.board.identity();
              const kept = JSON.parse(localStorage.getItem('tobrix-board'));
              localStorage.setItem('tobrix-board', JSON.stringify({ player, name: 'Before' }));
              const input = document.querySelector('#tobrix-ranking input');
              input.value = name;
              input.dispatchEvent(new Event('change'));
              return {
                problem,
                stored: { player: stored.player, name: stored.name },
                kept: kept.name,
                typed: window.tobrix.board.identity().name,
                shownInInput: input.value,
                status: document.querySelector('#tobrix-ranking .status').textContent,
              };
            },
            [units(name), player],
          );
          assert.equal(seen.problem === '', shown, `${what}: ${seen.problem}`);
          assert.equal(seen.stored.player, player, what);
          if (shown) assert.equal(seen.stored.name, name, what);
          else assert.match(seen.stored.name, /^Cat thief [0-9a-f]{4}$/, what);
          assert.equal(seen.kept, seen.stored.name, `${what}: the new name is kept`);
          assert.equal(seen.typed, typed ?? 'Before', what);
          assert.equal(seen.shownInInput, seen.typed, what);
          if (typed === null)
            assert.match(seen.status, /^That name cannot be shown: the name .*Your name stays Before\.$/, what);
        }
      } finally {
        await game.close();
        await board.stop();
      }
    },
  );
}
