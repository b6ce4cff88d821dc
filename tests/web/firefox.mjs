// Debian's firefox-esr for the browser tests, driven over WebDriver BiDi (the
// standard protocol Firefox speaks itself; playwright-core's Firefox needs its
// own patched build). Headless Firefox has no WebGL here, so it runs in an
// Xvfb display of its own and draws through Mesa.
//
//   const firefox = await launchFirefox();       // { missing: why } when there is none
//   const game = await firefox.openGame(url);    // the same calls as helpers.mjs's Game
//   ...; await firefox.close();
// or, for a whole test file, serveAndLaunchFirefox() (as helpers.mjs's serveAndLaunch).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before } from 'node:test';
import { PageWaits, servePage } from './helpers.mjs';
import { WebSocketClient } from './websocket.mjs';

const timeout = 30000;

// The browser: $FIREFOX, else firefox-esr or firefox on PATH.
export function firefoxPath() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['firefox-esr', 'firefox']) {
      if (existsSync(join(folder, name))) return join(folder, name);
    }
  }
  return null;
}

// No first-run pages, updates, reports or network chatter; WebGL on Mesa's
// software renderer (off by Firefox's blocklist otherwise), touch events on.
const preferences = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.aboutwelcome.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'app.update.disabledForTesting': true,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'extensions.update.enabled': false,
  'webgl.force-enabled': true,
  'dom.w3c_touch_events.enabled': 1,
};

// A phone's browser: a finger is the only pointer, coarse and unable to hover
// (what the page's `(pointer: coarse) and (hover: none)` asks), and fullscreen
// comes and goes without its animation. Firefox has no way to emulate the
// screen's orientation here: the page's sideways test is the viewport's
// shape (`orientation: landscape`), which setViewport sets.
export const phonePreferences = {
  'ui.primaryPointerCapabilities': 1,
  'ui.allPointerCapabilities': 1,
  'full-screen-api.transition-duration.enter': '0 0',
  'full-screen-api.transition-duration.leave': '0 0',
  'full-screen-api.warning.timeout': 0,
};

// Reads the first line of `stream` that matches `pattern`, within the time out.
function lineMatching(stream, pattern, what) {
  return new Promise((done, fail) => {
    let text = '';
    const timer = setTimeout(() => fail(new Error(`no ${what} within ${timeout} ms: ${text.slice(-500)}`)), timeout);
    stream.on('data', (data) => {
      text += data.toString();
      const found = pattern.exec(text);
      if (found) {
        clearTimeout(timer);
        done(found[1]);
      }
    });
  });
}

function stopProcess(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once('exit', done);
    child.kill('SIGTERM');
  });
}

export async function launchFirefox(morePreferences = {}) {
  const executable = firefoxPath();
  if (!executable) return { missing: 'no firefox-esr on PATH (set FIREFOX)' };
  if (!existsSync('/usr/bin/Xvfb')) return { missing: 'no Xvfb (Debian package xvfb)' };
  const profile = mkdtempSync(join(tmpdir(), 'tobrix-firefox-'));
  writeFileSync(
    join(profile, 'user.js'),
    Object.entries({ ...preferences, ...morePreferences })
      .map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`)
      .join(''),
  );
  // A display of its own: Xvfb picks a free number and tells it on fd 3.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  let firefox = null;
  try {
    const display = await lineMatching(xvfb.stdio[3], /^(\d+)\n/, 'Xvfb display');
    firefox = spawn(executable, ['--remote-debugging-port', '0', '--profile', profile, '--no-remote', 'about:blank'], {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, DISPLAY: `:${display}`, MOZ_CRASHREPORTER_DISABLE: '1', MOZ_HEADLESS: '' },
    });
    const address = await lineMatching(firefox.stderr, /WebDriver BiDi listening on (ws:\/\/\S+)/, 'BiDi address');
    const bidi = await BiDi.connect(`${address}/session`);
    return new Firefox(bidi, [firefox, xvfb], profile);
  } catch (error) {
    await stopProcess(firefox);
    await stopProcess(xvfb);
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
}

// One page server and one Firefox (`morePreferences` beside the defaults) for
// a whole test file: `web.open()` is a game in a new tab, closed after the
// test, as helpers.mjs's serveAndLaunch gives Chromium's.
export function serveAndLaunchFirefox(morePreferences = {}) {
  const web = { tabs: [] };
  before(async () => {
    web.server = await servePage();
    web.firefox = await launchFirefox(morePreferences);
    if (web.firefox.missing)
      throw new Error(`the Firefox tests need ${web.firefox.missing}; run tools/web/install-deps.sh`);
  });
  afterEach(async () => {
    for (const tab of web.tabs.splice(0)) await tab.close().catch(() => {});
  });
  after(async () => {
    if (web.firefox?.close) await web.firefox.close();
    await web.server?.close();
  });
  web.open = async () => {
    const game = await web.firefox.openGame(web.server.url);
    web.tabs.push(game);
    return game;
  };
  return web;
}

// Commands and their answers, and events to whoever listens.
class BiDi {
  static async connect(url) {
    const bidi = new BiDi(await WebSocketClient.connect(url));
    await bidi.send('session.new', { capabilities: {} });
    return bidi;
  }

  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    socket.on('message', (text) => {
      const message = JSON.parse(text);
      if (message.id !== undefined && this.waiting.has(message.id)) {
        const { done, fail, method } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.type === 'error') fail(new Error(`${method}: ${message.error}: ${message.message}`));
        else done(message.result);
      } else if (message.type === 'event') {
        for (const listener of this.listeners) listener(message.method, message.params);
      }
    });
    socket.on('close', () => {
      for (const { fail, method } of this.waiting.values()) fail(new Error(`${method}: the browser went away`));
      this.waiting.clear();
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((done, fail) => {
      this.waiting.set(id, { done, fail, method });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }
}

class Firefox {
  constructor(bidi, processes, profile) {
    this.bidi = bidi;
    this.processes = processes;
    this.profile = profile;
  }

  // A new tab with the game loaded up to its first drawn frame, its log collected.
  async openGame(url, viewport = { width: 320, height: 480 }) {
    const { context } = await this.bidi.send('browsingContext.create', { type: 'tab' });
    await this.bidi.send('browsingContext.setViewport', { context, viewport, devicePixelRatio: 1 });
    const game = new FirefoxGame(this.bidi, context);
    await this.bidi.send('session.subscribe', { events: ['log.entryAdded'], contexts: [context] });
    this.bidi.on((method, params) => {
      if (method === 'log.entryAdded' && params.source?.context === context) game.log.push(params.text);
    });
    await game.load(url);
    return game;
  }

  async close() {
    await this.bidi.send('browser.close').catch(() => {});
    for (const child of this.processes) await stopProcess(child);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// The game in a tab: the same calls as the Chromium tests' Game.
export class FirefoxGame extends PageWaits {
  constructor(bidi, context) {
    super();
    this.bidi = bidi;
    this.context = context;
    this.log = [];
    this.touching = false;
  }

  async load(url) {
    await this.bidi.send('browsingContext.navigate', { context: this.context, url, wait: 'complete' });
    await this.waitFor('the first frame', () => window.tobrix && window.tobrix.firstFrameMs > 0);
  }

  // Runs `fn(arg)` in the page and gives back its (JSON) result, awaited.
  async evaluate(fn, arg = null) {
    const expression = `(async () => JSON.stringify(await (${fn.toString()})(${JSON.stringify(arg)})))()`;
    const reply = await this.bidi.send('script.evaluate', {
      expression,
      target: { context: this.context },
      awaitPromise: true,
      resultOwnership: 'none',
    });
    if (reply.type === 'exception') throw new Error(`in the page: ${reply.exceptionDetails.text}`);
    const value = reply.result.value;
    return value === undefined ? undefined : JSON.parse(value);
  }

  async waitFor(description, test, arg = null, wait = timeout) {
    const started = Date.now();
    while (Date.now() - started < wait) {
      if (await this.evaluate(test, arg).catch(() => false)) return;
      await this.frames(2).catch(() => {});
    }
    throw new Error(`timed out waiting for ${description}`);
  }

  state() {
    return this.evaluate(() => window.tobrix.state());
  }

  frames(count = 1) {
    return this.evaluate(
      (n) =>
        new Promise((done) => {
          const next = () => (n-- <= 0 ? done() : requestAnimationFrame(next));
          next();
        }),
      count,
    );
  }

  // Design pixels (origin bottom left) to the tab's CSS pixels on the canvas.
  async toPage(point) {
    const box = await this.evaluate(() => {
      const rect = document.getElementById('canvas').getBoundingClientRect();
      return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
    });
    return {
      x: Math.round(box.x + (point.x * box.width) / 320),
      y: Math.round(box.y + ((480 - point.y) * box.height) / 480),
    };
  }

  // A finger (a WebDriver touch pointer): down, moved, up, as the Chromium tests' touch().
  async touch(type, point) {
    const actions = [];
    if (point) actions.push({ type: 'pointerMove', ...(await this.toPage(point)), origin: 'viewport' });
    if (type === 'touchStart') actions.push({ type: 'pointerDown', button: 0 });
    if (type === 'touchEnd') actions.push({ type: 'pointerUp', button: 0 });
    await this.bidi.send('input.performActions', {
      context: this.context,
      actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }],
    });
  }

  async tap(point) {
    await this.touch('touchStart', point);
    await this.frames(2);
    await this.touch('touchEnd');
    await this.frames(2);
  }

  // A mouse click (a desktop's pointer).
  async click(point) {
    await this.bidi.send('input.performActions', {
      context: this.context,
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', ...(await this.toPage(point)), origin: 'viewport' },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
          ],
        },
      ],
    });
  }

  // A key pressed and let go, by its name as playwright's keyboard.press takes it.
  async press(key) {
    const value = { Escape: '\uE00C' }[key];
    if (!value) throw new Error(`press: no WebDriver key for ${key}`);
    await this.bidi.send('input.performActions', {
      context: this.context,
      actions: [
        {
          type: 'key',
          id: 'keyboard',
          actions: [
            { type: 'keyDown', value },
            { type: 'keyUp', value },
          ],
        },
      ],
    });
  }

  // The tab's viewport. Firefox does not resize a full-screen tab (the command
  // never answers), so a tab in fullscreen leaves it first; a phone turned in
  // fullscreen stays in it.
  async setViewport(viewport) {
    await this.evaluate(async () => {
      if (document.fullscreenElement) await document.exitFullscreen();
    });
    await this.bidi.send('browsingContext.setViewport', { context: this.context, viewport, devicePixelRatio: 1 });
  }

  // What the canvas shows, as a PNG file's bytes.
  async canvasPicture() {
    const box = await this.evaluate(() => {
      const rect = document.getElementById('canvas').getBoundingClientRect();
      return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
    });
    const { data } = await this.bidi.send('browsingContext.captureScreenshot', {
      context: this.context,
      clip: { type: 'box', ...box },
    });
    return Buffer.from(data, 'base64');
  }

  async close() {
    await this.bidi.send('browsingContext.close', { context: this.context });
  }
}
