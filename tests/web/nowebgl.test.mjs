// A browser without WebGL gets a message, not a blank page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launchBrowser, servePage } from './helpers.mjs';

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
