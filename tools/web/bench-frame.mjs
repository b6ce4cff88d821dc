// The C++ frame natively and in WebAssembly, in the same busiest state:
// bench/busiest.sim, the game game_bench plays into level 6 and a minute
// beyond (game_bench --record writes it), its last 3600 frames, played by
// both builds (WebAssembly under node 20, the engine the browser runs it
// with), alternating run by run so that both see the same load; each figure
// is the best of RUNS. Two ways, each printed beside the goal:
//   - tobrix-sim, on the wall clock: the busy minute's cost is the whole
//     replay's time less the time of the replay cut where that minute starts,
//     so start-up (node, the module's compilation) cancels out; the replay's
//     reading of its script and its output are in it;
//   - replay_bench (bench/ReplayBench.cpp), on the program's own clock: the
//     script parsed before the game launches and the output counted, not
//     written, so only the game's frames are timed, as in the page.
// Both builds end the replay in the same state (the same output, line for
// line, as tests/web holds them to); the bench stops when they do not.
//
//   WEB_BUILD_DIR=build-web BUILD_DIR=build-release node tools/web/bench-frame.mjs [RUNS]
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const webBuild = join(root, process.env.WEB_BUILD_DIR ?? 'build-web');
const nativeBuild = join(
  root,
  process.env.BUILD_DIR ?? (existsSync(join(root, 'build-release')) ? 'build-release' : 'build'),
);
const runs = Number(process.argv[2] ?? 15);
const busyFrames = 3600;

const node = [process.execPath, '--no-experimental-fetch'];
const native = [join(nativeBuild, 'apps/tobrix-sim/tobrix-sim')];
const wasm = [...node, join(webBuild, 'apps/tobrix-sim/tobrix-sim.js')];
const nativeBench = [join(nativeBuild, 'bench/replay_bench')];
const wasmBench = [...node, join(webBuild, 'bench/replay_bench.js')];
for (const program of [native, wasm, nativeBench, wasmBench].map((command) => command.at(-1))) {
  if (!existsSync(program)) {
    console.error(`bench-frame: no ${program} (cmake --build ... --target tobrix-sim replay_bench)`);
    process.exit(1);
  }
}

// The script up to the frame where its last `busyFrames` frames begin.
function leadIn(script) {
  const lines = script.split('\n');
  const total = lines.reduce((sum, line) => sum + (/^frames (\d+)/.exec(line)?.[1] | 0), 0);
  const kept = [];
  let frames = 0;
  for (const line of lines) {
    const count = /^frames (\d+)/.exec(line);
    if (count && frames + Number(count[1]) > total - busyFrames) {
      kept.push(`frames ${total - busyFrames - frames}`);
      break;
    }
    if (count) frames += Number(count[1]);
    kept.push(line);
  }
  return { text: `${kept.join('\n')}\nstate\n`, total };
}

function play(command, script, data) {
  const start = process.hrtime.bigint();
  const result = spawnSync(command[0], [...command.slice(1), '--data', data, script], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (result.status !== 0) throw new Error(`${command.join(' ')} ${script}: exit ${result.status}\n${result.stderr}`);
  const state = result.stdout
    .split('\n')
    .filter((line) => line.startsWith('state: '))
    .pop();
  return { ms, state };
}

// replay_bench's busy frames: { mean, median } microseconds, each second's
// (block of 60 frames) microseconds per frame, and the world's hash.
function timedInside(command, script) {
  const result = spawnSync(command[0], [...command.slice(1), script, String(busyFrames)], { encoding: 'utf8' });
  const line = /median ([\d.]+) us, mean ([\d.]+) us; .*(hash: .*)/.exec(result.stdout);
  const blocks = /^blocks:(.*)$/m.exec(result.stdout);
  if (result.status !== 0 || !line || !blocks)
    throw new Error(`${command.join(' ')}: exit ${result.status}\n${result.stderr}`);
  return {
    median: Number(line[1]),
    mean: Number(line[2]),
    hash: line[3],
    blocks: blocks[1].trim().split(' ').map(Number),
  };
}

// Each second of the busy minute at its fastest of the runs, as one mean:
// every run plays the same frames, and a second some other program took the
// core from is slower in that run only.
function fastestSeconds(runs) {
  const seconds = runs[0].blocks.map((_, k) => Math.min(...runs.map((run) => run.blocks[k])));
  return seconds.reduce((sum, t) => sum + t, 0) / seconds.length;
}

const folder = mkdtempSync(join(tmpdir(), 'tobrix-bench-frame-'));
try {
  const full = join(root, 'bench/busiest.sim');
  const { text, total } = leadIn(readFileSync(full, 'utf8'));
  const cut = join(folder, 'lead-in.sim');
  writeFileSync(cut, text);
  const best = { native: [Infinity, Infinity], wasm: [Infinity, Infinity] };
  const inside = { native: null, wasm: null };
  const insideRuns = { native: [], wasm: [] };
  const states = {},
    hashes = {};
  for (let i = 0; i < runs; ++i) {
    for (const [name, command, bench] of [
      ['native', native, nativeBench],
      ['wasm', wasm, wasmBench],
    ]) {
      [full, cut].forEach((script, k) => {
        const { ms, state } = play(command, script, join(folder, `data-${name}`));
        best[name][k] = Math.min(best[name][k], ms);
        if (k === 0) states[name] = state;
      });
      const timed = timedInside(bench, full);
      if (!inside[name] || timed.mean < inside[name].mean) inside[name] = timed;
      insideRuns[name].push(timed);
      hashes[name] = timed.hash;
    }
  }
  if (states.native !== states.wasm || hashes.native !== hashes.wasm) {
    console.error(
      `bench-frame: the builds ended the replay in different states:\n  ${states.native}\n  ${states.wasm}`,
    );
    process.exit(1);
  }
  const ratio = (wasmTime, nativeTime) => `${(wasmTime / nativeTime).toFixed(2)}x (goal ≤ 1.25x)`;
  const perFrame = (name) => ((best[name][0] - best[name][1]) * 1000) / busyFrames;
  console.log(
    `C++ frame in the busiest state (bench/busiest.sim: the last ${busyFrames} of ${total} frames, ` +
      `update only, no drawing; best of ${runs}; WebAssembly under node ${process.versions.node}):`,
  );
  console.log(
    `  tobrix-sim, wall clock, the replay less its lead-in: native ${perFrame('native').toFixed(1)} µs, ` +
      `WebAssembly ${perFrame('wasm').toFixed(1)} µs per frame: ${ratio(perFrame('wasm'), perFrame('native'))}`,
  );
  console.log(
    `  replay_bench, the frames alone on the program's clock: native ${inside.native.mean.toFixed(1)} µs ` +
      `(median second ${inside.native.median.toFixed(1)}), WebAssembly ${inside.wasm.mean.toFixed(1)} µs ` +
      `(${inside.wasm.median.toFixed(1)}) per frame: ${ratio(inside.wasm.mean, inside.native.mean)}`,
  );
  const fastest = { native: fastestSeconds(insideRuns.native), wasm: fastestSeconds(insideRuns.wasm) };
  console.log(
    `  replay_bench, each second of the minute at its fastest of the ${runs} runs: native ${fastest.native.toFixed(1)} µs, ` +
      `WebAssembly ${fastest.wasm.toFixed(1)} µs per frame: ${ratio(fastest.wasm, fastest.native)}`,
  );
} finally {
  rmSync(folder, { recursive: true, force: true });
}
