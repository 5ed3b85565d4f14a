// The set-up's check of a Node.js against the `engines` of the browser test's npm packages.
import test from 'node:test';
import assert from 'node:assert/strict';

import { satisfies, unmet } from '../../scripts/node-engines.mjs';

test('version ranges as npm packages write them', () => {
  const cases = [
    // [version, range, meets]
    ['v18.20.4', '>=20', false],
    ['v20.0.0', '>=20', true],
    ['v20.20.2', '>= 14', true],
    ['v18.20.4', '>=18.16', true],
    ['v18.15.9', '>=18.16', false],
    ['v14.17.0', '>=16 || 14 >=14.17', true],
    ['v14.16.1', '>=16 || 14 >=14.17', false],
    ['v15.0.0', '>=16 || 14 >=14.17', false],
    ['v7.5.0', '6.* || 8.* || >= 10.*', false],
    ['v10.0.0', '6.* || 8.* || >= 10.*', true],
    ['v20.1.0', '*', true],
    ['v20.1.0', '', true],
    ['v20.5.0', '^20.1', true],
    ['v21.0.0', '^20.1', false],
    ['v0.4.3', '^0.4.2', true],
    ['v0.5.0', '^0.4.2', false],
    ['v20.19.9', '~20.19', true],
    ['v20.20.0', '~20.19', false],
    ['v20.0.0', '>19', true],
    ['v19.9.9', '>19', false],
    ['v20.9.9', '<=20', true],
    ['v21.0.0', '<=20', false],
    ['v19.9.9', '<20', true],
    ['v20.0.0', '<20', false],
    ['v20.3.1', '18 - 20', true],
    ['v21.0.0', '18 - 20', false],
    ['v22.1.0', '22.x', true],
    ['v23.0.0', '22.x', false],
    ['v20.0.0-pre', '>=20', true],
  ];
  for (const [version, range, meets] of cases) {
    assert.equal(satisfies(version, range), meets, `${version} against "${range}"`);
  }
  // A range it cannot read is said to be so, never taken as met.
  assert.equal(satisfies('v20.0.0', 'latest'), undefined);
  assert.equal(satisfies('v20.0.0', 'latest || >=20'), true);
});

test('a lock file names every package the running Node.js is too old for', () => {
  const lock = JSON.stringify({
    name: 'orcade-web-test',
    packages: {
      '': { engines: { node: '>=16' } },
      'node_modules/playwright-core': { engines: { node: '>=20' } },
      'node_modules/a/node_modules/b': { engines: { node: '>=22' } },
      'node_modules/bare-fs': { engines: { bare: '>=1.28.0' } },
      'node_modules/odd': { engines: { node: 'whenever' } },
      'node_modules/plain': {},
    },
  });
  assert.deepEqual(unmet(lock, 'v18.20.4'), [
    'playwright-core (>=20)',
    'b (>=22)',
    'odd (unreadable range "whenever")',
  ]);
  assert.deepEqual(unmet(lock, 'v24.23.0'), ['odd (unreadable range "whenever")']);
});
