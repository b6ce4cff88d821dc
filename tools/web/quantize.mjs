// A picture of the game for the page, as at most 256 colours (pngquant, no
// dithering): about half the bytes of the full-colour picture, as lossless
// WebP as well. The art is premultiplied and pngquant weighs colours as
// straight alpha, so it is given the straight picture and its palette is
// premultiplied again after: what the game receives is premultiplied as
// before, each pixel one of the palette's. A picture pngquant cannot bring
// within its quality is left as it is (and said so). The page's own
// pictures (--straight) have straight alpha, as browsers take them.
//
//   node tools/web/quantize.mjs [--straight] PICTURE.png...     (replaces each picture)
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { premultipliedPalette, pngPixels, rgbaPng, unpremultiplied } from './pictures.mjs';

const args = process.argv.slice(2);
const isStraight = args[0] === '--straight';
for (const file of isStraight ? args.slice(1) : args) {
  const straight = `${file}.straight.png`,
    quantized = `${file}.quantized.png`;
  const picture = pngPixels(readFileSync(file));
  writeFileSync(straight, rgbaPng(isStraight ? picture : unpremultiplied(picture)));
  try {
    execFileSync('pngquant', ['--quality', '90-100', '--nofs', '--strip', '--force', '-o', quantized, straight]);
    const bytes = readFileSync(quantized);
    writeFileSync(file, isStraight ? bytes : premultipliedPalette(bytes));
  } catch (error) {
    if (error.status !== 99) throw error;
    console.log(`quantize.mjs: ${file}: kept in full colour (256 colours fall short of its quality)`);
  } finally {
    rmSync(straight, { force: true });
    rmSync(quantized, { force: true });
  }
}
