// What the page shows before the game: a loading bar while the data
// downloads, and a message, not a blank page, in a browser without WebGL.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launchBrowser, servePage } from './helpers.mjs';

test('a loading bar shows while the data downloads and goes with the first frame', async () => {
  const server = await servePage();
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext();
    // The packed resources are held back until the bar has been seen.
    let release;
    const held = new Promise((done) => (release = done));
    await context.route('**/index.data', async (route) => {
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    await page.goto(server.url);
    const loading = page.locator('#tobrix-loading');
    await loading.waitFor({ state: 'visible' });
    assert.equal(await page.evaluate(() => window.tobrix.firstFrameMs), undefined, 'no frame before the data');
    release();
    await page.waitForFunction(() => window.tobrix.firstFrameMs > 0, null, { timeout: 30000 });
    assert.equal(await loading.isVisible(), false);
    assert.equal(await page.locator('#tobrix-loading .fill').evaluate((fill) => fill.style.width), '100%');
  } finally {
    await browser.close();
    await server.close();
  }
});

test('without WebGL the page says the game needs it', async () => {
  const server = await servePage();
  const browser = await launchBrowser(['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await (await browser.newContext()).newPage();
    await page.goto(server.url);
    const problem = page.locator('#tobrix-problem');
    await problem.waitFor({ state: 'visible' });
    assert.match(await problem.innerText(), /needs WebGL/);
    assert.equal(await page.locator('#tobrix-loading').isVisible(), false);
  } finally {
    await browser.close();
    await server.close();
  }
});
