// A static file server for the web page, on 127.0.0.1 only.
//
//   node tools/web/serve.mjs FOLDER [PORT]      (PORT 0: any free port)
//
// Prints "tobrix: serving FOLDER at http://127.0.0.1:PORT/" once it listens.
// Also used by the browser tests (startServer). Text and code go compressed
// to a browser that takes it, as a real host serves them: as the build's
// brotli copy (FILE.br, precompress.mjs) while it is newer than its file,
// else gzipped, each file's gzip kept until the file changes.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.ico': 'image/x-icon',
  '.mp3': 'audio/mpeg',
  '.webp': 'image/webp',
};
// Worth compressing (the pictures and sounds are compressed already; the
// packed data's property lists and font files are not).
export const compressible = new Set(['.html', '.js', '.wasm', '.data', '.css', '.webmanifest']);

export function startServer(folder, port = 0) {
  const base = resolve(folder);
  const gzipped = new Map(); // file -> { mtimeMs, size, body }
  const compressed = async (file, body) => {
    const { mtimeMs, size } = await stat(file);
    const kept = gzipped.get(file);
    if (kept && kept.mtimeMs === mtimeMs && kept.size === size) return kept.body;
    const fresh = gzipSync(body, { level: 6 });
    gzipped.set(file, { mtimeMs, size, body: fresh });
    return fresh;
  };
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(base, path === '/' ? 'index.html' : path));
    if (!file.startsWith(base)) {
      response.writeHead(403).end();
      return;
    }
    try {
      // Revalidated on every use (no-cache), answered with 304 while unchanged.
      const { mtimeMs, size } = await stat(file);
      const accepted = request.headers['accept-encoding'] || '';
      const packable = compressible.has(extname(file));
      const brotli =
        packable && /\bbr\b/.test(accepted) && (await stat(`${file}.br`).catch(() => null))?.mtimeMs >= mtimeMs;
      const gzip = packable && !brotli && /\bgzip\b/.test(accepted);
      const tag = `"${size.toString(16)}-${Math.floor(mtimeMs).toString(16)}${brotli ? '-br' : gzip ? '-gz' : ''}"`;
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
        ETag: tag,
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      let body = await readFile(brotli ? `${file}.br` : file);
      if (brotli) headers['Content-Encoding'] = 'br';
      if (gzip) {
        body = await compressed(file, body);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404).end('not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const { url } = await startServer(folder, Number(port ?? 8080));
  console.log(`tobrix: serving ${folder} at ${url}`);
}
