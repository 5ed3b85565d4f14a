// A small static file server for the browser build, for trying it on this machine and for its
// test: GET and HEAD only, files under one folder only, gzip when the browser accepts it. Every
// answer has a validator (ETag); files named by their content (orcade.<hash>.wasm) may be kept
// for a year, the others are asked again each time (a 304 when unchanged).
//
//   node web/serve.mjs [DIR] [--port N] [--host ADDRESS]     (defaults: build/web, 8080, 127.0.0.1)
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

/// A name made from the file's content: it never changes meaning, so browsers may keep it.
const CONTENT_NAMED = /\.[0-9a-f]{12}\.[a-z]+$/;

/// The Cache-Control header for a file of this name.
export function cachingFor(file) {
  return CONTENT_NAMED.test(path.basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

/// True when an If-None-Match header names `etag` (or is "*").
export function matchesEtag(ifNoneMatch, etag) {
  if (!ifNoneMatch) return false;
  return ifNoneMatch.split(',').map((t) => t.trim().replace(/^W\//, '')).some((t) => t === etag || t === '*');
}

/// The file under `root` that `urlPath` names, or null when it names anything outside it.
export function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || !decoded.startsWith('/')) return null;
  const file = path.resolve(root, '.' + path.posix.normalize(decoded));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

/// Serves `dir`; resolves to {port, url, bytesSent, close()} once listening. `bytesSent` counts
/// the bodies sent so far (as compressed). `close` also ends open connections, so a test can
/// take the site away at once.
export function serve(dir, { port = 8080, host = '127.0.0.1' } = {}) {
  const root = path.resolve(dir);
  // Bodies as sent (compressed or not) with their validators, made once per version of a file.
  const made = new Map();
  const bodyOf = async (file, info, gzip) => {
    const key = `${file}\0${gzip}`;
    const stamp = `${info.size}:${info.mtimeMs}`;
    const known = made.get(key);
    if (known && known.stamp === stamp) return known;
    const raw = await readFile(file);
    const body = gzip ? gzipSync(raw, { level: 6 }) : raw;
    const digest = createHash('sha256').update(raw).digest('base64url').slice(0, 22);
    const entry = { stamp, body, etag: `"${digest}${gzip ? '-gz' : ''}"` };
    made.set(key, entry);
    return entry;
  };
  const site = { bytesSent: 0 };
  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let file = fileFor(root, req.url || '/');
    if (!file) {
      res.writeHead(400).end();
      return;
    }
    try {
      let info = await stat(file);
      if (info.isDirectory()) {
        file = path.join(file, 'index.html');
        info = await stat(file);
      }
      const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      const { body, etag } = await bodyOf(file, info, gzip);
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': cachingFor(file),
        ETag: etag,
        'X-Content-Type-Options': 'nosniff',
        Vary: 'Accept-Encoding',
      };
      if (matchesEtag(req.headers['if-none-match'], etag)) {
        res.writeHead(304, headers).end();
        return;
      }
      if (gzip) headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      site.bytesSent += body.length;
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      resolve(Object.assign(site, {
        port: actual,
        url: `http://${host}:${actual}/`,
        close: () => new Promise((done) => { server.close(() => done()); server.closeAllConnections(); }),
      }));
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let dir = 'build/web';
  let port = 8080;
  let host = '127.0.0.1';
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--host') host = args[++i];
    else dir = args[i];
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('serve: --port takes a number from 0 to 65535');
    process.exit(2);
  }
  serve(dir, { port, host }).then(
    (site) => console.log(`serving ${path.resolve(dir)} at ${site.url} (Ctrl+C stops)`),
    (e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
