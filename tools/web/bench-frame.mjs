// The C++ frame natively and in WebAssembly, in the same busiest state:
// tobrix-sim (native, and built to WebAssembly under node, the engine the
// browser runs it with) replays bench/busiest.sim, the game game_bench plays
// into level 6 and a minute beyond (game_bench --record writes it). The busy
// minute's cost is the whole replay's time less the time of the replay cut
// where that minute starts, so start-up (node, the module's compilation)
// cancels out; over 3600 frames the clock's grain does not count. Each is the
// best of several runs, alternating, so both see the same load. The final
// state lines are compared: on this replay the two builds' piles part after
// about 1100 frames (a last-bit difference somewhere, grown by the pile), so
// the busy minute is the same game, level and treat count, not the same
// positions; the bench says so when they differ.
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

const native = [join(nativeBuild, 'apps/tobrix-sim/tobrix-sim')];
const wasm = [process.execPath, '--no-experimental-fetch', join(webBuild, 'apps/tobrix-sim/tobrix-sim.js')];
for (const program of [native[0], wasm[2]]) {
  if (!existsSync(program)) {
    console.error(`bench-frame: no ${program} (cmake --build ... --target tobrix-sim)`);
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

const folder = mkdtempSync(join(tmpdir(), 'tobrix-bench-frame-'));
try {
  const full = join(root, 'bench/busiest.sim');
  const { text, total } = leadIn(readFileSync(full, 'utf8'));
  const cut = join(folder, 'lead-in.sim');
  writeFileSync(cut, text);
  const best = { native: [Infinity, Infinity], wasm: [Infinity, Infinity] };
  const states = {};
  for (let i = 0; i < runs; ++i) {
    for (const [name, command] of [
      ['native', native],
      ['wasm', wasm],
    ]) {
      [full, cut].forEach((script, k) => {
        const { ms, state } = play(command, script, join(folder, `data-${name}`));
        best[name][k] = Math.min(best[name][k], ms);
        if (k === 0) states[name] = state;
      });
    }
  }
  const level = (state) => /"level":(\d+)/.exec(state ?? '')?.[1];
  if (level(states.native) !== level(states.wasm)) {
    console.error(
      `bench-frame: the builds ended at levels ${level(states.native)} and ${level(states.wasm)}: not the same busy state`,
    );
    process.exit(1);
  }
  const perFrame = (name) => ((best[name][0] - best[name][1]) * 1000) / busyFrames;
  console.log(
    `C++ frame in the busiest state (bench/busiest.sim: the last ${busyFrames} of ${total} frames, ` +
      `update only, no drawing; best of ${runs}):`,
  );
  console.log(`  native tobrix-sim:               ${perFrame('native').toFixed(1)} µs per frame`);
  console.log(`  WebAssembly tobrix-sim (node ${process.versions.node}): ${perFrame('wasm').toFixed(1)} µs per frame`);
  console.log(
    `  WebAssembly / native:            ${(perFrame('wasm') / perFrame('native')).toFixed(2)}x (goal ≤ 1.25x)`,
  );
  if (states.native !== states.wasm)
    console.log(`  (the final states differ in the treats' positions; both at level ${level(states.native)})`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
