// The browser build's little file server: which addresses reach which files, and how browsers
// may keep what it sends.
import test from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { cachingFor, fileFor, matchesEtag, serve } from '../../web/serve.mjs';

test('the server hands out files under its folder only', () => {
  const root = path.resolve('/srv/orcade');
  const cases = [
    ['/', root],
    ['/index.html', path.join(root, 'index.html')],
    ['/orcade.wasm?v=2#top', path.join(root, 'orcade.wasm')],
    ['/a%20b.png', path.join(root, 'a b.png')],
    ['/../../etc/passwd', path.join(root, 'etc/passwd')],       // climbs no higher than the folder
    ['/%2e%2e/%2e%2e/etc/passwd', path.join(root, 'etc/passwd')],
    ['/sub/../../x', path.join(root, 'x')],
    ['/..%2f..%2fetc', path.join(root, 'etc')],
    ['/a%00.html', null],                                        // a zero byte ends nothing early
    ['/%E0%A4%A', null],                                         // not a decodable address
    ['relative', null],
  ];
  for (const [address, file] of cases) assert.equal(fileFor(root, address), file, address);
});

test('files named by their content are kept for a year, the rest are validated', () => {
  const forever = 'public, max-age=31536000, immutable';
  const cases = [
    ['orcade.4df94e69fc0a.wasm', forever],
    ['orcade.adcbdd98bd21.js', forever],
    ['orcade.js', 'no-cache'],
    ['index.html', 'no-cache'],
    ['sw.js', 'no-cache'],
    ['orcade.4df94e69.wasm', 'no-cache'], // too short to be a content name
  ];
  for (const [name, caching] of cases) assert.equal(cachingFor(`/srv/${name}`), caching, name);
  assert.ok(matchesEtag('"a", W/"b"', '"b"'));
  assert.ok(matchesEtag('*', '"b"'));
  assert.ok(!matchesEtag('"a"', '"b"'));
  assert.ok(!matchesEtag(undefined, '"b"'));
});

test('an unchanged file is answered 304 with nothing sent; a changed one anew', async (t) => {
  const dir = mkdtempSync(path.join(tmpdir(), 'orcade-serve-'));
  const file = path.join(dir, 'index.html');
  writeFileSync(file, 'first');
  const site = await serve(dir, { port: 0 });
  t.after(async () => {
    await site.close();
    rmSync(dir, { recursive: true, force: true });
  });
  const first = await fetch(site.url, { headers: { 'Accept-Encoding': 'identity' } });
  assert.equal(await first.text(), 'first');
  const etag = first.headers.get('etag');
  assert.ok(etag);
  assert.equal(site.bytesSent, 5);
  const again = await fetch(site.url, { headers: { 'If-None-Match': etag, 'Accept-Encoding': 'identity' } });
  assert.equal(again.status, 304);
  assert.equal(site.bytesSent, 5, 'a 304 sends no body');
  writeFileSync(file, 'second!');
  const changed = await fetch(site.url, { headers: { 'If-None-Match': etag, 'Accept-Encoding': 'identity' } });
  assert.equal(changed.status, 200);
  assert.equal(await changed.text(), 'second!');
  assert.notEqual(changed.headers.get('etag'), etag);
});
