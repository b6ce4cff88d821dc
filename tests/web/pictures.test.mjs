// The page's pictures against the art's: the 256-colour pictures the build
// sends (tools/web/quantize.mjs) stay within picture-check.mjs's limits,
// and what a browser or a build could get wrong does not.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pastLimits } from '../../tools/web/picture-check.mjs';
import { pictureDifference, pngPixels, premultiply, rgbaPng, unpremultiply } from '../../tools/web/pictures.mjs';
import { root, temporaryFolder } from './helpers.mjs';

const quantizer = join(root, 'tools/web/quantize.mjs');
function quantized(picture) {
  const file = join(temporaryFolder(), 'picture.png');
  writeFileSync(file, rgbaPng(picture));
  execFileSync(process.execPath, [quantizer, file]);
  return readFileSync(file);
}
function changed(picture, change) {
  const pixels = Buffer.from(picture.pixels);
  for (let i = 0; i < pixels.length; i += 4) change(pixels, i);
  return { ...picture, pixels };
}

test('a picture the page sends is held to the art: its own quantizing passes, what a browser or build gets wrong does not', () => {
  const art = pngPixels(readFileSync(join(root, 'resources/sd/cmm_parts1.png')));
  const sent = quantized(art);
  assert.equal(sent[25], 3, 'a palette PNG');
  const cases = [
    ['the art itself', art, []],
    ["the page's 256 colours", pngPixels(sent), []],
    [
      'premultiplied a second time (a decoder premultiplying)',
      changed(art, (p, i) => {
        for (let c = 0; c < 3; ++c) p[i + c] = premultiply(p[i + c], p[i + 3]);
      }),
      ['psnr'],
    ],
    [
      'a colour conversion (gamma 1.2)',
      changed(art, (p, i) => {
        for (let c = 0; c < 3; ++c) p[i + c] = Math.round(255 * (p[i + c] / 255) ** (1 / 1.2));
      }),
      ['psnr', 'ssim'],
    ],
    [
      'light under zero alpha',
      changed(art, (p, i) => {
        if (p[i + 3] === 0) p.fill(60, i, i + 3);
      }),
      ['p999', 'psnr', 'ssim'],
    ],
    [
      'one pixel far off',
      changed(art, (p, i) => {
        if (i === 4 * (art.width * 88 + 280)) p[i] = (p[i] + 128) & 0xff;
      }),
      ['worst'],
    ],
  ];
  for (const [what, picture, expected] of cases) {
    const difference = pictureDifference(art, picture);
    const past = pastLimits(difference).map(
      (text) => ({ worst: 'worst', 99.9: 'p999', PSNR: 'psnr', SSIM: 'ssim' })[text.split(' ')[0]],
    );
    for (const limit of expected)
      assert.ok(past.includes(limit), `${what}: ${limit} within: ${JSON.stringify(difference)}`);
    if (!expected.length) assert.deepEqual(past, [], `${what}: ${JSON.stringify(difference)}`);
  }
  assert.deepEqual(pictureDifference(art, art), { worst: 0, p999: 0, psnr: Infinity, ssim: 1 });
  const valid = pngPixels(sent).pixels;
  for (let i = 0; i < valid.length; i += 4)
    assert.ok(
      valid[i] <= valid[i + 3] && valid[i + 1] <= valid[i + 3] && valid[i + 2] <= valid[i + 3],
      'premultiplied',
    );
});

test('straight alpha and back gives every premultiplied colour its own bytes again', () => {
  for (let a = 0; a < 256; ++a)
    for (let p = 0; p <= a; ++p) assert.equal(premultiply(unpremultiply(p, a), a), p, `${p} under alpha ${a}`);
});

test('a picture of a few colours comes back exact from the quantizer, its PNG read at 1 to 8 bits an index', () => {
  const cases = [
    [
      'two colours',
      [
        [0, 0, 0, 0],
        [200, 100, 50, 255],
      ],
    ],
    [
      'four colours and an edge',
      [
        [0, 0, 0, 0],
        [60, 30, 15, 128],
        [200, 100, 50, 255],
        [255, 255, 255, 255],
      ],
    ],
    ['seventeen greys', Array.from({ length: 17 }, (_, k) => [k * 15, k * 15, k * 15, 255])],
  ];
  for (const [what, colours] of cases) {
    const width = 40,
      height = 30,
      pixels = Buffer.alloc(width * height * 4);
    for (let i = 0; i < width * height; ++i)
      pixels.set(colours[(i * 7 + Math.floor(i / width)) % colours.length], i * 4);
    const picture = { width, height, pixels };
    const sent = quantized(picture);
    assert.deepEqual(pictureDifference(picture, pngPixels(sent)), { worst: 0, p999: 0, psnr: Infinity, ssim: 1 }, what);
  }
});
