// Pixel comparison of two PNG pictures, decoded by the browser itself.
// `differing` is the share of pixels whose colour differs by more than
// `threshold` in some channel. Runs in a page: give it to page.evaluate.
export const comparePixelsInPage = async ({ a, b, threshold }) => {
  const pixels = async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context2d = canvas.getContext('2d');
    context2d.drawImage(bitmap, 0, 0);
    return {
      width: bitmap.width,
      height: bitmap.height,
      data: context2d.getImageData(0, 0, bitmap.width, bitmap.height).data,
    };
  };
  const [x, y] = [await pixels(a), await pixels(b)];
  if (x.width !== y.width || x.height !== y.height)
    return {
      sameSize: false,
      sizes: [
        [x.width, x.height],
        [y.width, y.height],
      ],
    };
  let differing = 0,
    total = 0;
  for (let i = 0; i < x.data.length; i += 4) {
    const d = Math.max(
      Math.abs(x.data[i] - y.data[i]),
      Math.abs(x.data[i + 1] - y.data[i + 1]),
      Math.abs(x.data[i + 2] - y.data[i + 2]),
    );
    if (d > threshold) differing++;
    total++;
  }
  return { sameSize: true, differing: differing / total };
};

// The comparison in a game's own page (either browser's: anything with
// evaluate(fn, arg)).
export function comparePicturesIn(game, pngA, pngB, threshold) {
  return game.evaluate(comparePixelsInPage, { a: pngA.toString('base64'), b: pngB.toString('base64'), threshold });
}

export async function comparePictures(context, pngA, pngB, threshold) {
  const page = await context.newPage();
  try {
    return await page.evaluate(comparePixelsInPage, {
      a: pngA.toString('base64'),
      b: pngB.toString('base64'),
      threshold,
    });
  } finally {
    await page.close();
  }
}

// The share of a PNG picture's pixels that are near black (red, green and
// blue adding up to under 30), decoded by the browser in `page` (a page or a
// game of either browser).
export function darkShare(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context2d = canvas.getContext('2d');
    context2d.drawImage(bitmap, 0, 0);
    const data = context2d.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let dark = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] < 30) dark++;
    return dark / (data.length / 4);
  }, png.toString('base64'));
}
