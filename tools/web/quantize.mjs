// A picture of the game for the page, as at most 256 colours (pngquant, no
// dithering): about half the bytes of the full-colour picture, as lossless
// WebP as well. The art is premultiplied and pngquant weighs colours as
// straight alpha, so it is given the straight picture and its palette is
// premultiplied again after: what the game receives is premultiplied as
// before, each pixel one of the palette's. A picture pngquant cannot bring
// within its quality is left as it is (and said so). Fewer colours (64,
// then 128) are taken where the picture stays near the art with them: every
// pixel within 16 levels and PSNR from 48 dB (the bitmap fonts, 64 colours:
// a quarter fewer bytes for errors of at most 8), well inside the limits
// picture-check.mjs holds the pictures to. The page's own
// pictures (--straight) have straight alpha, as browsers take them.
//
//   node tools/web/quantize.mjs [--straight] PICTURE.png...     (replaces each picture)
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import {
  pictureDifference,
  premultiplied,
  premultipliedPalette,
  pngPixels,
  rgbaPng,
  unpremultiplied,
} from './pictures.mjs';

const near = { worst: 16, psnr: 48 };

function quantized(straight, colours, out) {
  execFileSync('pngquant', ['--quality', '90-100', '--nofs', '--strip', '--force', '-o', out, colours, straight]);
}

const args = process.argv.slice(2);
const isStraight = args[0] === '--straight';
for (const file of isStraight ? args.slice(1) : args) {
  const straight = `${file}.straight.png`,
    out = `${file}.quantized.png`;
  const picture = pngPixels(readFileSync(file));
  writeFileSync(straight, rgbaPng(isStraight ? picture : unpremultiplied(picture)));
  const look = isStraight ? premultiplied : (x) => x;
  try {
    let bytes = null;
    for (const colours of ['64', '128']) {
      try {
        quantized(straight, colours, out);
      } catch (error) {
        if (error.status !== 99) throw error;
        continue;
      }
      const fewer = isStraight ? readFileSync(out) : premultipliedPalette(readFileSync(out));
      const difference = pictureDifference(look(picture), look(pngPixels(fewer)));
      if (difference.worst <= near.worst && difference.psnr >= near.psnr) {
        bytes = fewer;
        break;
      }
    }
    if (!bytes) {
      quantized(straight, '256', out);
      bytes = isStraight ? readFileSync(out) : premultipliedPalette(readFileSync(out));
    }
    writeFileSync(file, bytes);
  } catch (error) {
    if (error.status !== 99) throw error;
    console.log(`quantize.mjs: ${file}: kept in full colour (256 colours fall short of its quality)`);
  } finally {
    rmSync(straight, { force: true });
    rmSync(out, { force: true });
  }
}
