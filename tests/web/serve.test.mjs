// The browser build's little file server: which addresses reach which files.
import test from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { fileFor } from '../../web/serve.mjs';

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
