// The same game, the same results: tobrix-sim built to WebAssembly and run
// under node plays every tests/sim case exactly as the native build does,
// line for line (stdout, stderr and exit status of every run).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { nativeBuild, root, temporaryFolder, webBuild } from './helpers.mjs';

const cases = join(root, 'tests/sim');
const native = [join(nativeBuild, 'apps/tobrix-sim/tobrix-sim')];
// node 20 fetches a .wasm from disk only without its experimental fetch.
const wasm = [process.execPath, '--no-experimental-fetch', join(webBuild, 'apps/tobrix-sim/tobrix-sim.js')];

// The runs of a case file: `run ARGS` with the `stdin TEXT` and the
// `file NAME TEXT` lines (written into the data folder) before it.
function runsOf(caseFile) {
  const runs = [];
  let stdin = null;
  let files = [];
  for (const line of readFileSync(caseFile, 'utf8').split('\n')) {
    if (line.startsWith('stdin ')) stdin = line.slice(6).replace(/\\n/g, '\n').replace(/\\t/g, '\t');
    if (line.startsWith('file ')) {
      const [name, ...text] = line.slice(5).split(' ');
      files.push({ name, text: text.join(' ') });
    }
    if (line.startsWith('run ')) {
      runs.push({ args: line.slice(4).trim().split(/\s+/), stdin, files });
      stdin = null;
      files = [];
    }
  }
  return runs;
}

// A copy of a script without its `shot` lines (the node build has no
// renderer); blank lines keep the line numbers that errors name.
function withoutShots(script, folder) {
  const copy = join(folder, script);
  const text = readFileSync(join(cases, script), 'utf8');
  writeFileSync(
    copy,
    text
      .split('\n')
      .map((line) => (/^\s*shot\b/.test(line) ? '' : line))
      .join('\n'),
  );
  return copy;
}

function play(command, runs, folder) {
  const data = join(folder, 'data');
  mkdirSync(data, { recursive: true });
  return runs.map(({ args, stdin, files }) => {
    files.forEach(({ name, text }) => writeFileSync(join(data, name), text));
    const resolved = args.map((a) => (a.endsWith('.sim') ? withoutShots(a, folder) : a));
    const result = spawnSync(command[0], [...command.slice(1), '--data', data, ...resolved], {
      input: stdin ?? '',
      encoding: 'utf8',
      cwd: cases,
    });
    return { args: args.join(' '), status: result.status, stdout: result.stdout, stderr: result.stderr };
  });
}

for (const name of readdirSync(cases)
  .filter((f) => f.endsWith('.case'))
  .sort()) {
  test(`tobrix-sim under node plays ${name} as the native build does`, () => {
    assert.ok(existsSync(native[0]), `no native tobrix-sim in ${nativeBuild}`);
    assert.ok(existsSync(wasm[2]), `no WebAssembly tobrix-sim in ${webBuild}`);
    const runs = runsOf(join(cases, name));
    assert.ok(runs.length > 0);
    const folders = [temporaryFolder(), temporaryFolder()];
    try {
      const expected = play(native, runs, folders[0]);
      const actual = play(wasm, runs, folders[1]);
      // Folder names differ between the two runs; nothing else may.
      const same = (text, i) => text.split(folders[i]).join('<folder>');
      expected.forEach((want, k) => {
        const got = actual[k];
        assert.ok(want.stdout.length > 0 || want.stderr.length > 0, `run ${want.args} printed nothing`);
        assert.deepEqual(
          same(got.stdout, 1).split('\n'),
          same(want.stdout, 0).split('\n'),
          `stdout of run ${want.args}`,
        );
        assert.deepEqual(
          same(got.stderr, 1).split('\n'),
          same(want.stderr, 0).split('\n'),
          `stderr of run ${want.args}`,
        );
        assert.equal(got.status, want.status, `exit status of run ${want.args}`);
      });
    } finally {
      folders.forEach((f) => rmSync(f, { recursive: true, force: true }));
    }
  });
}

// A long busy game (bench/busiest.sim: some 6400 frames of drags through a
// full pile) with the bodies' hash printed after every stretch of frames: a
// last-bit difference anywhere in the physics (a C library function giving
// another float, a compiler flag) grows in the pile until a hash differs,
// long after the short cases above have ended. The first differing line
// names the stretch where the two builds part.
test('tobrix-sim under node plays a long busy game body for body as the native build does', () => {
  assert.ok(existsSync(native[0]), `no native tobrix-sim in ${nativeBuild}`);
  assert.ok(existsSync(wasm[2]), `no WebAssembly tobrix-sim in ${webBuild}`);
  const folder = temporaryFolder();
  try {
    const script = join(folder, 'busiest-hashed.sim');
    const lines = readFileSync(join(root, 'bench/busiest.sim'), 'utf8').split('\n');
    writeFileSync(script, lines.flatMap((line) => (/^frames /.test(line) ? [line, 'hash'] : [line])).join('\n'));
    const run = (command, name) => {
      const data = join(folder, `data-${name}`);
      mkdirSync(data, { recursive: true });
      const result = spawnSync(command[0], [...command.slice(1), '--data', data, script], { encoding: 'utf8' });
      assert.equal(result.status, 0, `${command.join(' ')}: ${result.stderr}`);
      return result.stdout.split('\n').filter((line) => line.startsWith('hash: ') || line.startsWith('state: '));
    };
    const expected = run(native, 'native');
    const actual = run(wasm, 'wasm');
    // The game is under way for most of the script: thousands of hashes of a pile.
    assert.ok(expected.filter((line) => /^hash: \d+ bodies/.test(line)).length > 3000, 'too few hashes of a game');
    assert.ok(
      expected.some((line) => /^hash: 1\d bodies/.test(line)),
      'never ten bodies or more',
    );
    const first = expected.findIndex((line, i) => line !== actual[i]);
    assert.equal(
      first,
      -1,
      `line ${first} of ${expected.length} differs: native "${expected[first]}", wasm "${actual[first]}"`,
    );
    assert.equal(actual.length, expected.length);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
