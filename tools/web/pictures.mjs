// The page's pictures as pixels: PNG reading and writing (what the art writes,
// what pngquant writes), dwebp's PAM output, and the difference of a picture
// the page sends from the art's own, in figures the eye goes by.
import { execFileSync } from 'node:child_process';
import { deflateSync, inflateSync } from 'node:zlib';

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function chunks(bytes) {
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error('not a PNG');
  const found = [];
  for (let at = 8; at + 12 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    if (at + 12 + length > bytes.length) throw new Error('a PNG chunk runs past the end');
    found.push({ kind: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return found;
}

function paeth(a, b, c) {
  const p = a + b - c,
    pa = Math.abs(p - a),
    pb = Math.abs(p - b),
    pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The RGBA pixels of a non-interlaced 8-bit RGBA or palette PNG (1 to 8 bits
// an index, with its tRNS alphas), as one byte array, rows top first.
export function pngPixels(bytes) {
  let width = 0,
    height = 0,
    depth = 0,
    type = 0,
    palette = null,
    alphas = Buffer.alloc(0);
  const data = [];
  for (const { kind, data: chunk } of chunks(bytes)) {
    if (kind === 'IHDR') {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      depth = chunk[8];
      type = chunk[9];
      const known = (type === 6 && depth === 8) || (type === 3 && [1, 2, 4, 8].includes(depth));
      if (!known || chunk[12] !== 0) throw new Error('not an 8-bit RGBA or a palette PNG, non-interlaced');
    } else if (kind === 'PLTE') palette = chunk;
    else if (kind === 'tRNS') alphas = chunk;
    else if (kind === 'IDAT') data.push(chunk);
  }
  if (type === 3 && !palette) throw new Error('a palette PNG without its palette');
  const bits = type === 6 ? 32 : depth,
    step = Math.max(1, bits / 8),
    stride = Math.ceil((width * bits) / 8);
  const raw = inflateSync(Buffer.concat(data)),
    rows = Buffer.alloc(stride * height);
  if (raw.length < (stride + 1) * height) throw new Error('a PNG with too few rows');
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)],
      line = y * (stride + 1) + 1;
    for (let x = 0; x < stride; ++x) {
      const a = x >= step ? rows[y * stride + x - step] : 0,
        b = y > 0 ? rows[(y - 1) * stride + x] : 0,
        c = x >= step && y > 0 ? rows[(y - 1) * stride + x - step] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predicted === undefined) throw new Error(`unknown PNG filter ${filter}`);
      rows[y * stride + x] = (raw[line + x] + predicted) & 0xff;
    }
  }
  if (type === 6) return { width, height, pixels: rows };
  const pixels = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const bit = x * depth,
        index = (rows[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
      const out = (y * width + x) * 4;
      pixels[out] = palette[index * 3];
      pixels[out + 1] = palette[index * 3 + 1];
      pixels[out + 2] = palette[index * 3 + 2];
      pixels[out + 3] = index < alphas.length ? alphas[index] : 255;
    }
  }
  return { width, height, pixels };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(kind, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(kind, 4, 'latin1');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// An 8-bit RGBA PNG of `pixels` (no filtering: a tool's input, not a download).
export function rgbaPng({ width, height, pixels }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) pixels.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([
    signature,
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 1 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Straight alpha from premultiplied (the art's) and back. Premultiplying the
// straight colour again gives the same bytes: (p * 255 / a) rounded is within
// half a step of a value whose product with a / 255 rounds back to p.
export const unpremultiply = (p, a) => (a === 0 ? 0 : Math.min(255, Math.round((p * 255) / a)));
export const premultiply = (c, a) => Math.round((c * a) / 255);

export function unpremultiplied({ width, height, pixels }) {
  const out = Buffer.from(pixels);
  for (let i = 0; i < out.length; i += 4)
    for (let c = 0; c < 3; ++c) out[i + c] = unpremultiply(out[i + c], out[i + 3]);
  return { width, height, pixels: out };
}

export function premultiplied({ width, height, pixels }) {
  const out = Buffer.from(pixels);
  for (let i = 0; i < out.length; i += 4) for (let c = 0; c < 3; ++c) out[i + c] = premultiply(out[i + c], out[i + 3]);
  return { width, height, pixels: out };
}

// A palette PNG (pngquant's, of straight colours) with its palette's colours
// premultiplied by their alphas, as the game's pictures are; nothing else changes.
export function premultipliedPalette(bytes) {
  const parts = chunks(bytes);
  const alphas = parts.find((part) => part.kind === 'tRNS')?.data ?? Buffer.alloc(0);
  const out = [signature];
  for (const { kind, data } of parts) {
    if (kind === 'PLTE') {
      const colours = Buffer.from(data);
      for (let i = 0; i < colours.length / 3 && i < alphas.length; ++i)
        for (let c = 0; c < 3; ++c) colours[i * 3 + c] = premultiply(colours[i * 3 + c], alphas[i]);
      out.push(chunk(kind, colours));
    } else out.push(chunk(kind, data));
  }
  return Buffer.concat(out);
}

// The RGBA pixels of a WebP file as libwebp's dwebp decodes them (its PAM
// output: a text header up to ENDHDR, then the bytes).
export function webpPixels(file) {
  const pam = execFileSync('dwebp', ['-quiet', '-pam', file, '-o', '-'], { maxBuffer: 1 << 28 });
  const end = pam.indexOf('ENDHDR\n');
  const header = pam.toString('latin1', 0, end);
  const width = Number(/WIDTH (\d+)/.exec(header)[1]),
    height = Number(/HEIGHT (\d+)/.exec(header)[1]);
  return { width, height, pixels: pam.subarray(end + 7) };
}

// How far `candidate` is from `reference` (both premultiplied RGBA, as the
// game draws them: an error in a channel is the error on the screen over any
// background). Counted over the pixels that are not empty (0, 0, 0, 0) in
// both: a colour under zero alpha is light added to the screen when drawn.
//   worst       the largest error of any channel of any pixel, out of 255
//   p999        the error that 99.9 % of those pixels stay within (any channel)
//   psnr        peak signal-to-noise ratio over their four channels, in dB
//   ssim        the structural similarity of the worst channel: the mean over
//               8 x 8 windows (every 4 pixels) that hold such a pixel
const empty = (pixels, i) => (pixels[i] | pixels[i + 1] | pixels[i + 2] | pixels[i + 3]) === 0;

export function pictureDifference(reference, candidate) {
  const { width, height } = reference;
  if (candidate.width !== width || candidate.height !== height) throw new Error('the pictures differ in size');
  const a = reference.pixels,
    b = candidate.pixels;
  const histogram = new Float64Array(256);
  let covered = 0,
    squares = 0,
    worst = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (empty(a, i) && empty(b, i)) continue;
    covered++;
    let most = 0;
    for (let c = 0; c < 4; ++c) {
      const d = Math.abs(a[i + c] - b[i + c]);
      squares += d * d;
      if (d > most) most = d;
    }
    histogram[most]++;
    if (most > worst) worst = most;
  }
  let p999 = 0;
  for (let seen = 0; p999 < 255 && (seen += histogram[p999]) < covered * 0.999;) ++p999;
  const mse = covered ? squares / (covered * 4) : 0;
  const psnr = mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse);

  const c1 = (0.01 * 255) ** 2,
    c2 = (0.03 * 255) ** 2,
    sums = [0, 0, 0, 0];
  let windows = 0;
  for (let y = 0; y + 8 <= height; y += 4) {
    for (let x = 0; x + 8 <= width; x += 4) {
      let any = false;
      for (let dy = 0; dy < 8 && !any; ++dy)
        for (let dx = 0; dx < 8 && !any; ++dx) {
          const i = ((y + dy) * width + x + dx) * 4;
          any = !empty(a, i) || !empty(b, i);
        }
      if (!any) continue;
      windows++;
      for (let c = 0; c < 4; ++c) {
        let sa = 0,
          sb = 0,
          saa = 0,
          sbb = 0,
          sab = 0;
        for (let dy = 0; dy < 8; ++dy)
          for (let dx = 0; dx < 8; ++dx) {
            const i = ((y + dy) * width + x + dx) * 4 + c;
            sa += a[i];
            sb += b[i];
            saa += a[i] * a[i];
            sbb += b[i] * b[i];
            sab += a[i] * b[i];
          }
        const ma = sa / 64,
          mb = sb / 64;
        const va = saa / 64 - ma * ma,
          vb = sbb / 64 - mb * mb,
          cov = sab / 64 - ma * mb;
        sums[c] += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
      }
    }
  }
  const ssim = windows ? Math.min(...sums) / windows : 1;
  return { worst, p999, psnr, ssim };
}
