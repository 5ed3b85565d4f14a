// Says whether the Node.js running this script meets the `engines.node` range of every package in
// the given lock files (default: the project's package-lock.json). Silent with exit 0 when it does;
// else one line naming the packages that need more and exit 1. Plain JavaScript with no imports
// beyond Node's own, so that it runs on an old Node too: that is the case it is there to catch.
//
//   node scripts/node-engines.mjs [LOCKFILE...]
//   node scripts/node-engines.mjs --satisfies VERSION RANGE   (exit 0 or 1; for the tests)
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// A version or a partial one ("20", "10.*", "1.x") as three numbers, null where a part is left open.
function parsePartial(text) {
  const m = /^v?(\*|x|X|\d+)(?:\.(\*|x|X|\d+))?(?:\.(\*|x|X|\d+))?(?:-[0-9A-Za-z.-]+)?(?:\+[0-9A-Za-z.-]+)?$/.exec(text);
  if (!m) return undefined;
  const part = (p) => (p === undefined || p === '*' || p === 'x' || p === 'X' ? null : Number(p));
  const parts = [part(m[1]), part(m[2]), part(m[3])];
  // Once a part is open, the ones after it are too ("1.x.3" is "1.x").
  for (let i = 1; i < 3; i++) if (parts[i - 1] === null) parts[i] = null;
  return parts;
}

function compare(a, b) {
  for (let i = 0; i < 3; i++) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The lowest version above every version that the partial `p` covers ("1.2" -> 1.3.0).
function above(p) {
  if (p[0] === null) return null;
  if (p[1] === null) return [p[0] + 1, 0, 0];
  if (p[2] === null) return [p[0], p[1] + 1, 0];
  return null;
}

const zeros = (p) => p.map((n) => n ?? 0);

// One comparator ("<=1.2", "^20", "~14.17.0", "10.*") against a full version.
function meets(version, comparator) {
  const m = /^(<=|>=|<|>|=|\^|~)?(.+)$/.exec(comparator);
  if (!m) return undefined;
  const op = m[1] ?? '';
  const p = parsePartial(m[2]);
  if (p === undefined) return undefined;
  if (p[0] === null) return op === '<' || op === '>' ? false : true;
  const low = zeros(p);
  const cmp = compare(version, low);
  const high = above(p);
  switch (op) {
    case '':
    case '=':
      return high ? cmp >= 0 && compare(version, high) < 0 : cmp === 0;
    case '>=':
      return cmp >= 0;
    case '>':
      return high ? compare(version, high) >= 0 : cmp > 0;
    case '<':
      return cmp < 0;
    case '<=':
      return high ? compare(version, high) < 0 : cmp <= 0;
    case '~':
      return cmp >= 0 && compare(version, p[1] === null ? [p[0] + 1, 0, 0] : [p[0], p[1] + 1, 0]) < 0;
    case '^': {
      let limit;
      if (p[0] > 0 || p[1] === null) limit = [p[0] + 1, 0, 0];
      else if (p[1] > 0 || p[2] === null) limit = [0, p[1] + 1, 0];
      else limit = [0, 0, p[2] + 1];
      return cmp >= 0 && compare(version, limit) < 0;
    }
  }
  return undefined;
}

// A whole range: alternatives joined by "||", each a set of comparators or a hyphen range.
// Returns undefined for a range it cannot read.
export function satisfies(versionText, range) {
  const version = parsePartial(versionText);
  if (!version || version.includes(null)) return undefined;
  let readable = true;
  for (const alternative of range.split('||')) {
    const text = alternative.trim();
    let comparators;
    const hyphen = /^(\S+)\s+-\s+(\S+)$/.exec(text);
    if (hyphen) {
      comparators = [`>=${hyphen[1]}`, `<=${hyphen[2]}`];
    } else {
      comparators = text.replace(/(<=|>=|<|>|=|\^|~)\s+/g, '$1').split(/\s+/).filter(Boolean);
      if (comparators.length === 0) comparators = ['*'];
    }
    const results = comparators.map((c) => meets(version, c));
    if (results.includes(undefined)) {
      readable = false;
      continue;
    }
    if (results.every(Boolean)) return true;
  }
  return readable ? false : undefined;
}

// Every package of a lock file whose engines.node the running Node does not meet.
export function unmet(lockText, versionText) {
  const lock = JSON.parse(lockText);
  const found = [];
  for (const [where, entry] of Object.entries(lock.packages ?? {})) {
    const range = entry?.engines?.node;
    if (typeof range !== 'string') continue;
    const ok = satisfies(versionText, range);
    if (ok === true) continue;
    const name = where === '' ? (lock.name ?? 'the project') : where.replace(/^.*node_modules\//, '');
    found.push(ok === false ? `${name} (${range})` : `${name} (unreadable range ${JSON.stringify(range)})`);
  }
  return found;
}

function main(args) {
  if (args[0] === '--satisfies') {
    const ok = satisfies(args[1], args[2]);
    if (ok === undefined) {
      console.log(`unreadable: ${args[1]} against ${args[2]}`);
      return 2;
    }
    return ok ? 0 : 1;
  }
  const here = path.dirname(fileURLToPath(import.meta.url));
  const locks = args.length > 0 ? args : [path.join(here, '..', 'package-lock.json')];
  const found = [];
  for (const lock of locks) found.push(...unmet(readFileSync(lock, 'utf8'), process.version));
  if (found.length === 0) return 0;
  const shown = found.slice(0, 4).join(', ') + (found.length > 4 ? ` and ${found.length - 4} more` : '');
  console.log(`Node.js ${process.version} is too old for ${shown}`);
  return 1;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  process.exitCode = main(process.argv.slice(2));
}
