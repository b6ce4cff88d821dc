// What the browser tests share: the built page served on 127.0.0.1, Debian's
// chromium driven by playwright-core, real touches through the DevTools
// protocol, and the game's state as tobrix-sim prints it.
import { execFileSync } from 'node:child_process';
import { appendFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, afterEach, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/web/serve.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webBuild = resolve(root, process.env.WEB_BUILD_DIR || 'build-web');
export const nativeBuild = resolve(root, process.env.BUILD_DIR || 'build');
export const pageFolder = join(webBuild, 'apps/tobrix-web');
export const design = { width: 320, height: 480 };
const timeout = 30000;

// The browser: $CHROMIUM, else chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(folder, name))) return join(folder, name);
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// Software WebGL (no GPU here), no network chatter.
export const chromiumArguments = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--autoplay-policy=user-gesture-required',
];

// A fresh profile: every newContext() starts with empty storage, as a new
// player would.
export async function launchBrowser(extraArgs = []) {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [...chromiumArguments, ...extraArgs],
  });
  return {
    browser,
    newContext: () =>
      browser.newContext({
        viewport: { width: design.width, height: design.height },
        deviceScaleFactor: 1,
        hasTouch: true,
      }),
    close: () => browser.close(),
  };
}

// Serves the page (or a copy of it in `folder`); `close()` stops the server
// and drops its open connections, as a network gone away would. `refused`
// lists the requests it answered with an error ("404 /icon.png").
export async function servePage(folder = pageFolder, port = 0) {
  if (!existsSync(join(folder, 'index.html'))) throw new Error(`no page in ${folder}: run tools/web.sh build`);
  const { server, url } = await startServer(folder, port);
  const refused = [];
  server.on('request', (request, response) =>
    response.on('finish', () => response.statusCode >= 400 && refused.push(`${response.statusCode} ${request.url}`)),
  );
  return {
    url,
    refused,
    port: server.address().port,
    close: () =>
      new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      }),
  };
}

// One page server and one headless Chromium for a whole test file, started
// before its first test and closed after its last: `web.server`, `web.browser`.
// `web.open(options)` is a game in a browser context of its own (a new
// player; `options` as playwright's newContext takes them, the default
// context's without), closed after the test: the call the test bodies both
// browsers run are given (firefox.mjs has its own).
export function serveAndLaunch() {
  const web = { contexts: [] };
  before(async () => {
    web.server = await servePage();
    web.browser = await launchBrowser();
  });
  afterEach(async () => {
    for (const context of web.contexts.splice(0)) await context.close();
  });
  after(async () => {
    await web.browser?.close();
    await web.server?.close();
  });
  web.open = async (options = null) => {
    const context = await (options ? web.browser.browser.newContext(options) : web.browser.newContext());
    web.contexts.push(context);
    return openGame(context, web.server.url);
  };
  return web;
}

// A page of the game (a new one, or `page` as it was set up), loaded up to
// its first drawn frame, its log collected.
export async function openGame(context, url, page = null) {
  page = page || (await context.newPage());
  const game = new Game(page);
  page.on('console', (message) => game.log.push(message.text()));
  page.on('pageerror', (error) => game.log.push(`pageerror: ${error.message}`));
  await game.load(url);
  return game;
}

// The waits both browsers' games share: a game class gives `state()`,
// `frames(count)` and a `log` of the page's console lines.
export class PageWaits {
  // Waits (on animation frames, never a fixed sleep) until `test(state)` holds.
  async waitForState(description, test, wait = timeout) {
    const started = Date.now();
    let state;
    while (Date.now() - started < wait) {
      state = await this.state();
      if (test(state)) return state;
      await this.frames(2);
    }
    throw new Error(`timed out waiting for ${description}; last state ${JSON.stringify(state)}`);
  }

  async waitForLog(text, wait = timeout) {
    const started = Date.now();
    while (Date.now() - started < wait) {
      if (this.log.some((line) => line.includes(text))) return;
      await this.frames(2);
    }
    throw new Error(`timed out waiting for the log line "${text}"`);
  }
}

export class Game extends PageWaits {
  constructor(page) {
    super();
    this.page = page;
    this.log = [];
    this.touchId = 1;
  }

  async load(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.tobrix && window.tobrix.firstFrameMs > 0, null, { timeout });
    this.cdp = this.cdp || (await this.page.context().newCDPSession(this.page));
  }

  state() {
    return this.page.evaluate(() => window.tobrix.state());
  }

  // The calls FirefoxGame has too, for test bodies both browsers run
  // (results come back as JSON there: return plain values).
  evaluate(fn, arg = null) {
    return this.page.evaluate(fn, arg);
  }

  async waitFor(description, test, arg = null, wait = timeout) {
    await this.page.waitForFunction(test, arg, { timeout: wait }).catch(() => {
      throw new Error(`timed out waiting for ${description}`);
    });
  }

  canvasPicture() {
    return this.page.locator('#canvas').screenshot();
  }

  setViewport(size) {
    return this.page.setViewportSize(size);
  }

  press(key) {
    return this.page.keyboard.press(key);
  }

  async click(point) {
    const at = await this.toPage(point);
    await this.page.mouse.click(at.x, at.y);
  }

  // Resolves after `count` of the page's animation frames.
  frames(count = 1) {
    return this.page.evaluate(
      (n) =>
        new Promise((done) => {
          const next = () => (n-- <= 0 ? done() : requestAnimationFrame(next));
          next();
        }),
      count,
    );
  }

  // Design pixels (origin bottom left) to page CSS pixels on the canvas.
  async toPage(point) {
    const box = await this.page.locator('#canvas').boundingBox();
    return {
      x: box.x + (point.x * box.width) / design.width,
      y: box.y + ((design.height - point.y) * box.height) / design.height,
    };
  }

  async touch(type, point, id = this.touchId) {
    const at = point ? await this.toPage(point) : null;
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' || type === 'touchCancel' ? [] : [{ x: at.x, y: at.y, id }],
    });
  }

  // A finger down, two frames, up: a tap on a button.
  async tap(point) {
    await this.touch('touchStart', point);
    await this.frames(2);
    await this.touch('touchEnd');
    await this.frames(2);
  }

  // A finger from `from` to `to` in `steps` moves, `framesPerStep` animation
  // frames apart (0: all before the next frame, as fast as a flick).
  async drag(from, to, steps, framesPerStep = 1) {
    await this.touch('touchStart', from);
    for (let k = 1; k <= steps; ++k) {
      if (framesPerStep > 0) await this.frames(framesPerStep);
      await this.touch('touchMove', {
        x: from.x + ((to.x - from.x) * k) / steps,
        y: from.y + ((to.y - from.y) * k) / steps,
      });
    }
    if (framesPerStep > 0) await this.frames(framesPerStep);
    await this.touch('touchEnd');
  }
}

// Where the buttons of the front-end screens are, in design pixels.
export const buttons = {
  titleStart: { x: 160, y: 130 },
  modeEndless: { x: 160, y: 180 },
  howtoStart: { x: 160, y: 90 },
};

// From the title to the how-to screen's start, tapped as a new player goes
// (a new player sees the how-to screen first). With `howtoIfShown`, the
// how-to screen is tapped through when it comes and the game may come
// straight from the mode select (one who has played does not see it).
export async function startEndlessGame(game, { howtoIfShown = false } = {}) {
  await game.waitForState('the title', (s) => s.scene === 'title');
  await game.tap(buttons.titleStart);
  await game.waitForState('the mode select', (s) => s.scene === 'mode');
  await game.tap(buttons.modeEndless);
  if (howtoIfShown) {
    const next = await game.waitForState('the how-to screen or the game', (s) => ['howto', 'game'].includes(s.scene));
    if (next.scene === 'howto') await game.tap(buttons.howtoStart);
    return;
  }
  await game.waitForState('the how-to screen', (s) => s.scene === 'howto');
  await game.tap(buttons.howtoStart);
}

// From the title into an endless game, its pile settled, as a new player goes
// (`options` as startEndlessGame takes them).
export async function playToAGame(game, options = {}) {
  await startEndlessGame(game, options);
  // The lead-in, then the tail sweeps the pile in and it settles.
  await game.waitForState('a game with its pile', (s) => s.game?.state === 'playing' && s.game.items.length >= 6);
  await game.frames(90);
}

function lowestTreat(state) {
  return state.game.items.reduce((low, item) => (item.y < low.y ? item : low));
}

// From a game with its pile settled to its game over: a slow drag of the
// lowest treat down past the capture line, then a flick away from the next
// one (the cat catches the finger). The last state, at the game over.
export async function playToGameOver(game) {
  const treat = lowestTreat(await game.state());
  await game.touch('touchStart', treat);
  await game.frames(2);
  for (let y = treat.y - 2; y > 10; y -= 2) {
    await game.touch('touchMove', { x: treat.x, y });
    await game.frames(2);
  }
  await game.touch('touchEnd');
  await game.waitForState('the capture', (s) => s.game.score >= 1);
  const next = lowestTreat(await game.state());
  await game.touch('touchStart', next);
  await game.touch('touchMove', { x: next.x, y: next.y + 250 });
  await game.touch('touchEnd');
  return game.waitForState('the game over', (s) => s.game.state === 'over');
}

// A rebuild of the page copied to `folder`, as a server would get one: its
// code changes (window.tobrixTestBuild is "second") and the service worker is
// stamped anew.
export function rebuildPage(folder) {
  appendFileSync(join(folder, 'index.js'), '\nwindow.tobrixTestBuild = "second";\n');
  execFileSync('cmake', [
    `-DPAGE_DIR=${folder}`,
    `-DTEMPLATE=${join(root, 'apps/tobrix-web/page/sw.js')}`,
    '-P',
    join(root, 'apps/tobrix-web/StampServiceWorker.cmake'),
  ]);
}

// The native tobrix-sim's run of `script` (text), as a PNG file's bytes for `shot`.
export function nativeSim(args, script) {
  const sim = join(nativeBuild, 'apps/tobrix-sim/tobrix-sim');
  if (!existsSync(sim)) throw new Error(`no native tobrix-sim in ${nativeBuild}: run tools/test.sh first`);
  return execFileSync(sim, args, { input: script, encoding: 'utf8' });
}

export function temporaryFolder() {
  return mkdtempSync(join(tmpdir(), 'tobrix-web-test-'));
}

// The native tobrix-sim's verdict on a recorded game (`recording`, text), as
// its JSON: { ok, error, mode, score, seed, gameOver, skipped, ... }.
export function verifyNatively(recording) {
  const folder = temporaryFolder();
  try {
    const file = join(folder, 'game.sim');
    writeFileSync(file, recording);
    return JSON.parse(nativeSim(['--verify', file], ''));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

export { chromium, readFileSync };
