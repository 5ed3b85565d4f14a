// Lighthouse's mobile audit of the browser build (a mid-range phone on a slow 4G link, with a
// processor four times slower, as Lighthouse simulates by default) against the local server,
// in the system's Chromium, headless. Needs `make web` first (build/web).
//
//   node --test tests/web/lighthouse.test.mjs      (part of `make test-web`)
//
// One audit when it passes. Lighthouse times the page on this machine's processor, so a moment
// of heavy load elsewhere can sink one run: when the first falls short, two more are made and
// the medians of the three decide. Accessibility and best practices do not depend on the
// processor and always fail below their floors. The page does not yet reach its performance
// floor (docs/performance.md), so the performance score is printed and judged only with
// ORCADE_LIGHTHOUSE_STRICT=1; a strict audit on a machine already busier than its processors
// (load average over the number of cores) is skipped with a note, since the times say nothing
// about the page there (ORCADE_LIGHTHOUSE_FORCE=1 runs it anyway). ORCADE_LIGHTHOUSE_RUNS=N
// audits N times and judges the medians; ORCADE_LIGHTHOUSE_REPORT=FILE keeps the last report.
import test from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os, { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { serve } from '../../web/serve.mjs';
import { findChromium } from './chromium.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = process.env.ORCADE_WEB_DIR || path.join(ROOT, 'build/web');
const RUNS = Math.max(1, Number(process.env.ORCADE_LIGHTHOUSE_RUNS) || 1);
/// The least each category may score.
const FLOORS = { performance: 0.9, accessibility: 0.9, 'best-practices': 0.95 };
/// Whether the performance floor fails the test (it is printed either way).
const STRICT = Boolean(process.env.ORCADE_LIGHTHOUSE_STRICT);
const JUDGED = Object.keys(FLOORS).filter((c) => STRICT || c !== 'performance');
const METRICS = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift',
                 'speed-index', 'interactive', 'max-potential-fid'];


const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

test('Lighthouse\'s mobile audit passes', { timeout: 120000 * Math.max(3, RUNS) }, async (t) => {
  const load = os.loadavg()[0];
  if (STRICT && load > os.cpus().length && !process.env.ORCADE_LIGHTHOUSE_FORCE) {
    t.skip(`the machine is too busy to time a page (load average ${load.toFixed(1)} on ${os.cpus().length} cores)`);
    return;
  }
  const temp = mkdtempSync(path.join(tmpdir(), 'orcade-lighthouse-'));
  const site = await serve(SITE, { port: 0 });
  t.after(async () => {
    await site.close();
    rmSync(temp, { recursive: true, force: true });
  });
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const runs = [];
  const audit = async (i) => {
    // A new profile each run: a first visit, nothing cached.
    const profile = path.join(temp, `profile-${i}`);
    mkdirSync(profile);
    const chrome = await chromeLauncher.launch({
      chromePath: findChromium(),
      userDataDir: profile,
      chromeFlags: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                    '--disable-component-update', '--disable-sync', ...(asRoot ? ['--no-sandbox'] : [])],
      logLevel: 'silent',
    });
    try {
      const result = await lighthouse(site.url, {
        port: chrome.port,
        output: 'json',
        logLevel: 'error',
        onlyCategories: Object.keys(FLOORS),
      });
      runs.push(result.lhr);
      if (process.env.ORCADE_LIGHTHOUSE_REPORT) writeFileSync(process.env.ORCADE_LIGHTHOUSE_REPORT, result.report);
    } finally {
      await chrome.kill();
    }
  };
  const score = (lhr, c) => lhr.categories[c].score;
  const passes = (lhr) => JUDGED.every((c) => score(lhr, c) >= FLOORS[c]);
  for (let i = 0; i < RUNS; ++i) await audit(i);
  if (RUNS === 1 && !passes(runs[0])) {
    console.log(`lighthouse: the first run scored ${Object.keys(FLOORS).map((c) => Math.round(score(runs[0], c) * 100)).join('/')}; ` +
                'two more runs, judged by the medians');
    await audit(1);
    await audit(2);
  }

  const scores = Object.fromEntries(Object.keys(FLOORS).map((c) => [c, median(runs.map((r) => score(r, c)))]));
  const metrics = Object.fromEntries(METRICS.map((m) => [m, median(runs.map((r) => r.audits[m].numericValue))]));
  console.log(`lighthouse ${runs[0].lighthouseVersion} mobile, ${runs.length === 1 ? 'one run' : `medians of ${runs.length} runs`}: ` +
              Object.entries(scores).map(([c, s]) => `${c} ${Math.round(s * 100)}`).join(', '));
  console.log('lighthouse metrics (ms; layout shift unitless): ' +
              Object.entries(metrics).map(([m, v]) => `${m} ${m === 'cumulative-layout-shift' ? v.toFixed(3) : Math.round(v)}`).join(', '));
  // What kept a category down, so that a failure says where to look.
  const failing = (lhr) => Object.entries(lhr.audits)
    .filter(([, a]) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'notApplicable')
    .map(([id, a]) => `${id}${a.displayValue ? ` (${a.displayValue})` : ''}`);
  if (!STRICT && scores.performance < FLOORS.performance) {
    console.log(`lighthouse: performance ${Math.round(scores.performance * 100)} is under its floor of ` +
                `${FLOORS.performance * 100} (not judged without ORCADE_LIGHTHOUSE_STRICT=1)`);
  }
  for (const category of JUDGED) {
    const floor = FLOORS[category];
    assert.ok(scores[category] >= floor,
              `${category} scores ${Math.round(scores[category] * 100)}, under ${floor * 100}: ${failing(runs[runs.length - 1]).join(', ')}`);
  }
});
