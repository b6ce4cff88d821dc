// Brotli copies of the page's code and data (FILE.br beside FILE, at
// brotli's best, 11), as a static host serves them to browsers that take br
// (all current ones over HTTPS and on localhost; nginx's brotli_static,
// for one): the code is a fifth smaller than gzipped, which a phone's line
// feels before the title. A copy already newer than its file is kept.
//
//   node tools/web/precompress.mjs PAGE_FOLDER
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { compressible } from './serve.mjs';

const folder = process.argv[2];
for (const name of readdirSync(folder)) {
  const file = join(folder, name);
  if (!compressible.has(extname(name)) || !statSync(file).isFile()) continue;
  const copy = `${file}.br`;
  try {
    if (statSync(copy).mtimeMs >= statSync(file).mtimeMs) continue;
  } catch {
    // no copy yet
  }
  const body = readFileSync(file);
  writeFileSync(
    copy,
    brotliCompressSync(body, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }),
  );
}
