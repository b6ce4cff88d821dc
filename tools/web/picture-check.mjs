// The page's pictures held to the art's: each WebP the page fetches (decoded
// by libwebp, as a browser does) against the art's PNG, and its PNG twin (the
// fallback) pixel for pixel against the WebP. Fails when a picture is past a
// limit, so a build cannot send pictures that no longer look like the art.
// The page's own pictures (--straight: its loading screen's, straight alpha)
// are held to theirs as they look premultiplied, as a browser draws them.
//
//   node tools/web/picture-check.mjs ART_FOLDER PAGE_PICTURES_FOLDER
//   node tools/web/picture-check.mjs --straight ART_FOLDER PAGE_FOLDER NAME.png...
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { pictureDifference, pngPixels, premultiplied, webpPixels } from './pictures.mjs';

// Within these a picture looks the same as the art at the size it is drawn:
// PSNR from 45 dB and SSIM from 0.99 are where compressed pictures are
// commonly held to be visually lossless; 99.9 % of the covered pixels within
// 24 of 255 in every channel (about 9 %) keeps larger errors to the odd pixel
// of an anti-aliased edge, and no pixel more than a quarter of the range off.
export const limits = { worst: 64, p999: 24, psnr: 45, ssim: 0.99 };

export function pastLimits(d) {
  const past = [];
  if (d.worst > limits.worst) past.push(`worst ${d.worst} > ${limits.worst}`);
  if (d.p999 > limits.p999) past.push(`99.9 % ${d.p999} > ${limits.p999}`);
  if (d.psnr < limits.psnr) past.push(`PSNR ${d.psnr.toFixed(1)} dB < ${limits.psnr}`);
  if (d.ssim < limits.ssim) past.push(`SSIM ${d.ssim.toFixed(4)} < ${limits.ssim}`);
  return past;
}

// One row a picture: its name, its difference from the art and what is past a limit.
export function checkPictures(artFolder, pageFolder) {
  return readdirSync(pageFolder)
    .filter((name) => name.endsWith('.webp'))
    .sort()
    .map((webp) => {
      const name = webp.replace(/\.webp$/, '.png');
      const sent = webpPixels(join(pageFolder, webp));
      const difference = pictureDifference(pngPixels(readFileSync(join(artFolder, name))), sent);
      const past = pastLimits(difference);
      if (
        existsSync(join(pageFolder, name)) &&
        !pngPixels(readFileSync(join(pageFolder, name))).pixels.equals(sent.pixels)
      )
        past.push(`its PNG has other pixels than its WebP`);
      return { name, ...difference, past };
    });
}

// The page's own pictures of `names` (straight alpha) against the art's.
export function checkPagePictures(artFolder, pageFolder, names) {
  return names.map((name) => {
    const look = (folder) => premultiplied(pngPixels(readFileSync(join(folder, name))));
    const difference = pictureDifference(look(artFolder), look(pageFolder));
    return { name, ...difference, past: pastLimits(difference) };
  });
}

export function describe(row) {
  const psnr = Number.isFinite(row.psnr) ? `${row.psnr.toFixed(1)} dB` : 'exact';
  return (
    `${row.name.padEnd(20)} worst ${String(row.worst).padStart(2)}, 99.9 % ${String(row.p999).padStart(2)}, ` +
    `PSNR ${psnr}, SSIM ${row.ssim.toFixed(4)}${row.past.length ? `: PAST ITS LIMITS (${row.past.join(', ')})` : ''}`
  );
}

export const limitsText = `limits: worst ${limits.worst}, 99.9 % ${limits.p999}, PSNR ${limits.psnr} dB, SSIM ${limits.ssim}`;

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const rows =
    args[0] === '--straight' ? checkPagePictures(args[1], args[2], args.slice(3)) : checkPictures(args[0], args[1]);
  const failed = rows.filter((row) => row.past.length);
  for (const row of failed) console.error(`picture-check.mjs: ${describe(row)}`);
  if (failed.length) {
    console.error(
      `picture-check.mjs: ${failed.length} of the page's pictures no longer look like the art (${limitsText})`,
    );
    process.exit(1);
  }
}
