// The browser build played in headless Chromium as a phone: 360x740 CSS pixels at a device pixel
// ratio of 3, with touch. Needs `make web` first (build/web) and the system's Chromium on PATH.
//
//   node --test tests/web/*.test.mjs   (make test-web builds the page first)
//
// Set ORCADE_WEB_SCREENSHOTS=DIR to keep the menu and level screenshots in DIR (docs/ for the
// README's pictures); otherwise they stay in the test's temporary folder. ORCADE_WEB_CONSOLE=1
// prints what the page wrote to its console.
import test from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { accessSync, constants, copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';
import { findChromium } from './chromium.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = process.env.ORCADE_WEB_DIR || path.join(ROOT, 'build/web');
const PHONE = { width: 360, height: 740 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Waits until `probe()` gives a value `accept` takes; fails with `what` after `ms`.
async function until(what, probe, accept = (v) => !!v, ms = 30000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    try {
      last = await probe();
      if (accept(last)) return last;
    } catch (e) {
      last = e.message;
    }
    await sleep(100);
  }
  assert.fail(`${what}: still ${JSON.stringify(last)} after ${ms} ms`);
}

test('the browser build plays on a phone', { timeout: 240000 }, async (t) => {
  const temp = mkdtempSync(path.join(tmpdir(), 'orcade-web-'));
  const shots = process.env.ORCADE_WEB_SCREENSHOTS;
  const site = await serve(SITE, { port: 0 });
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(path.join(temp, 'profile'), {
    executablePath: findChromium(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...(asRoot ? ['--no-sandbox'] : [])],
    chromiumSandbox: !asRoot,
    viewport: PHONE,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  t.after(async () => {
    await context.close();
    await site.close();
    rmSync(temp, { recursive: true, force: true });
  });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  const consoleLines = [];
  const consoleTypes = new Map();
  page.on('console', (m) => {
    consoleLines.push(m.text());
    consoleTypes.set(m.type(), (consoleTypes.get(m.type()) || 0) + 1);
  });
  const cdp = await context.newCDPSession(page);

  const dump = (name) => page.evaluate((n) => window.orcade.dump(n), name);
  const scene = async () => (await dump('__none__')).scene;
  const prefs = async () => (await dump('__none__')).prefs;
  /// Where NAME shows on the page, once it has stopped moving (menus slide between stages).
  const restingPoint = async (name) => {
    let last = null;
    return until(`${name} comes to rest on screen`, async () => {
      const p = await page.evaluate((n) => window.orcade.point(n), name);
      const still = p && last && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5;
      last = p;
      return still ? p : null;
    });
  };
  const tap = async (name) => {
    const p = await restingPoint(name);
    await page.touchscreen.tap(p.x, p.y);
  };
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const shoot = async (name) => {
    const file = path.join(temp, name);
    const png = await page.screenshot({ path: file, scale: 'css' });
    if (shots) copyFileSync(file, path.join(path.resolve(ROOT, shots), name));
    return png;
  };
  /// Distinct colours (4 bits a channel) of a screenshot, and the share of the commonest one.
  const colours = (png) => page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const k = ((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4);
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    return { width: img.width, height: img.height, distinct: counts.size, commonest: Math.max(...counts.values()) / (d.length / 4) };
  }, png.toString('base64')).then((look) => ({ ...look, png }));
  /// The colour of a screenshot's pixel in the middle of row `y`.
  const barColour = (png, y) => page.evaluate(async ([b64, row]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const [r, gr, b] = g.getImageData(Math.floor(img.width / 2), row, 1, 1).data;
    return { r, g: gr, b };
  }, [png.toString('base64'), y]);

  let coinsAfterGift;
  const firstVisit = {};
  await t.test('the menu appears and is not blank; an unreadable stored value is set aside', async () => {
    // The site's storage holds a value the game cannot read, and one of someone else's.
    await page.goto(site.url + 'manifest.webmanifest');
    await page.evaluate(() => {
      localStorage.setItem('orcade.pref.coins', 'i:lots');
      localStorage.setItem('orcade.pref.sounds', 'i:1');
      localStorage.setItem('another game', 'kept');
    });
    const sentBefore = site.bytesSent;
    await page.goto(site.url);
    await until('the menu loads', () => scene(), (s) => s === 'NewMenu');
    firstVisit.sentBefore = sentBefore;
    await restingPoint('Play');
    const stored = await page.evaluate(() => ({ ...localStorage }));
    assert.equal(stored['orcade.unreadable.coins'], 'i:lots');
    assert.notEqual(stored['orcade.pref.coins'], 'i:lots', 'moved out of the game\'s way');
    assert.equal(stored['another game'], 'kept');
    assert.equal((await prefs()).sounds, 1, 'the readable values are read');
    assert.equal(consoleLines.filter((l) => l.includes('cannot be read')).length, 1, consoleLines.join('\n'));
    const look = await colours(await shoot('web-menu.png'));
    assert.deepEqual([look.width, look.height], [PHONE.width, PHONE.height]);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none',
                 'the loading screen has gone');
    assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '', 'no status text');
    assert.ok(look.distinct > 40 && look.commonest < 0.8, `a menu of ${look.distinct} colours, ${look.commonest} of one`);
    // A 3x screen is drawn at the capped 2x; where the browser draws WebGL on the CPU (as this
    // headless Chromium does) at 1x, so that the page keeps answering between frames.
    const drawn = await page.evaluate(() => [document.getElementById('canvas').width, window.orcade.frameTimes()]);
    const ratio = drawn[1].software ? 1 : 2;
    assert.deepEqual([drawn[0], drawn[1].pixelRatio], [PHONE.width * ratio, ratio]);
    // The bars above and below the view show the scene's background, not black.
    const bar = await barColour(look.png, 4);
    assert.ok(bar.r + bar.g + bar.b > 40, `the bar above the view is ${JSON.stringify(bar)}`);
    // Turned on its side and back: the canvas follows at the same pixel ratio, and the page asks
    // for the phone to be turned upright.
    const canvasSize = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const card = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    assert.equal(await card(), 'none');
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await until('the canvas follows the turn', canvasSize, (s) => s[0] === PHONE.height * ratio && s[1] === PHONE.width * ratio);
    assert.equal(await card(), 'flex', 'the turn card shows');
    await shoot('web-turned.png');
    await page.setViewportSize(PHONE);
    await until('the canvas turns back', canvasSize, (s) => s[0] === PHONE.width * ratio && s[1] === PHONE.height * ratio);
    assert.equal(await card(), 'none');
  });

  await t.test('after the first load the game is kept for offline play; the site stops', async () => {
    await until('the offline copy is ready', () => page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      return !!(reg.active && navigator.serviceWorker.controller);
    }));
    // The offline copy is made from what the page fetched: the game comes down once.
    const moved = site.bytesSent - firstVisit.sentBefore;
    console.log(`web first visit: ${(moved / 1e6).toFixed(3)} MB sent by the server, the offline copy included`);
    assert.ok(moved <= 1.1e6, `a first visit moved ${moved} bytes`);
    await site.close();
    const gone = await page.evaluate(() => fetch('/no-such-file', { cache: 'no-store' }).then(() => 'answered', () => 'gone'));
    assert.equal(gone, 'gone', 'the server is stopped');
  });

  await t.test('the daily gift is taken by a tap', async () => {
    const before = (await prefs()).coins || 0;
    await tap('DailyBonus_button');
    coinsAfterGift = await until('the gift pays', async () => (await prefs()).coins, (c) => c === before + 20);
  });

  await t.test('a rewarded video covers the page, keeps the taps and closes by its button', async () => {
    const advert = () => page.evaluate(() => window.orcade.advert());
    const play = await restingPoint('Play');
    await tap('Rewarded');
    coinsAfterGift += 10;
    await until('the video covers the page', advert, (a) => a && a.kind === 'rewarded');
    // A tap on PLAY under the card reaches the card, not the menu.
    await page.touchscreen.tap(play.x, play.y);
    const shown = await until('the reward is paid and the card can close', advert, (a) => a && a.closeVisible, 15000);
    assert.equal((await page.evaluate(() => window.orcade.point('Play'))).y, play.y, 'the menu stayed where it was');
    await page.touchscreen.tap(shown.close.x, shown.close.y);
    await until('the card is gone', advert, (a) => a === null);
    assert.equal((await prefs()).coins, coinsAfterGift);
  });

  await t.test('PLAY, the store page in a new tab, the campaign and level 1 are reached by taps', async () => {
    // A browser holds the sound until a gesture: a tap starts it (here after it was held again).
    const sound = () => page.evaluate(() => Object.values(window.AL.contexts).filter(Boolean).map((c) => c.audioCtx.state));
    await page.evaluate(() => Promise.all(Object.values(window.AL.contexts).filter(Boolean).map((c) => c.audioCtx.suspend())));
    assert.deepEqual(await sound(), ['suspended']);
    await tap('Play');
    await until('the sound runs after the tap', sound, (s) => s.length === 1 && s[0] === 'running');
    // The store page is answered here, so nothing leaves the machine.
    const store = 'https://orcade.example/store';
    await context.route(store, (r) => r.fulfill({ status: 200, contentType: 'text/html', body: '<title>store</title>' }));
    const opened = context.waitForEvent('page');
    await tap('play_bonus');
    const tab = await opened;
    await tab.waitForLoadState();
    assert.equal(tab.url(), store);
    assert.equal(await tab.evaluate(() => window.opener), null, 'the store page has no way back into the game');
    await tab.close();
    coinsAfterGift = await until('the review pays', async () => (await prefs()).coins, (c) => c === coinsAfterGift + 10);
    await tap('b_company');
    await tap('1');
    await until('level 1 loads', () => scene(), (s) => s === '1');
    await restingPoint('b_pause');
    await sleep(1000);
    const look = await colours(await shoot('web-level1.png'));
    assert.ok(look.distinct > 40 && look.commonest < 0.8, `a level of ${look.distinct} colours, ${look.commonest} of one`);
  });

  await t.test('a drag on the joystick and the arrow keys walk the hero, a second finger pauses', async () => {
    const heroAt = async () => (await dump('Hero')).objects[0].position;
    const start = await heroAt();
    await page.evaluate(() => window.orcade.frameTimes(true, true));
    const base = { x: 90, y: 600, id: 1 };
    await touch('touchStart', [base]);
    for (let i = 1; i <= 10; ++i) {
      await touch('touchMove', [{ ...base, y: base.y - 8 * i }]);
      await sleep(30);
    }
    await sleep(1500);
    const walked = await heroAt();
    const distance = Math.hypot(walked[0] - start[0], walked[2] - start[2]);
    assert.ok(distance > 1, `the hero walked ${distance} from ${start} to ${walked}`);

    const frames = await page.evaluate(() => window.orcade.frameTimes(true, false));
    const size = await page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`);
    console.log(`web frame time in headless Chromium (level 1 walking, ${size} drawn): median ${frames.workMs.toFixed(2)} ms ` +
                `to the end of drawing, ${frames.intervalMs.toFixed(2)} ms between frames, over ${frames.frames} frames`);

    // A keyboard walks him too (a browser on a desktop).
    const before = await heroAt();
    await page.keyboard.down('ArrowRight');
    await sleep(800);
    await page.keyboard.up('ArrowRight');
    const after = await heroAt();
    assert.ok(Math.hypot(after[0] - before[0], after[2] - before[2]) > 0.5, `the arrow key walked him from ${before} to ${after}`);

    // The joystick finger stays down while another finger taps the pause button.
    const pause = await page.evaluate(() => window.orcade.point('b_pause'));
    assert.ok(pause, 'the pause button is on screen');
    const held = { ...base, y: base.y - 80 };
    await touch('touchStart', [held, { x: pause.x, y: pause.y, id: 2 }]);
    await sleep(100);
    await touch('touchEnd', [held]);
    await until('the game pauses', async () => (await dump('__none__')).timeScale, (s) => s === 0);
    await touch('touchEnd', []);
  });

  await t.test('a hidden page stands still and comes back paused', async () => {
    await tap('b_play');
    await until('the game runs again', async () => (await dump('__none__')).timeScale, (s) => s === 1);
    // The page is told it is hidden, as when the phone shows another app, then shown again.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const sound = () => page.evaluate(() => Object.values(window.AL.contexts).filter(Boolean).map((c) => c.audioCtx.state));
    assert.deepEqual(await sound(), ['running']);
    await setHidden(true);
    const away = (await dump('__none__')).time;
    await sleep(700);
    assert.ok((await dump('__none__')).time - away < 0.05, 'no game time passes while hidden');
    assert.deepEqual(await sound(), ['suspended'], 'the sound context rests while hidden');
    await setHidden(false);
    await until('the game is paused on return', async () => (await dump('__none__')).timeScale, (s) => s === 0);
    await until('the sound runs again', sound, (s) => s.length === 1 && s[0] === 'running');
  });

  await t.test('a phone turned on its side pauses the level under the turn card', async () => {
    await tap('b_play');
    await until('the game runs again', async () => (await dump('__none__')).timeScale, (s) => s === 1);
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await until('the game pauses when turned', async () => (await dump('__none__')).timeScale, (s) => s === 0);
    await page.setViewportSize(PHONE);
  });

  await t.test('a game controller walks the hero, pauses and picks a button', async () => {
    await tap('b_play');
    await until('the game runs again', async () => (await dump('__none__')).timeScale, (s) => s === 1);
    // A scripted pad in the standard layout, as the Gamepad API shows one.
    await page.evaluate(() => {
      const pad = { id: 'scripted pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      window.scriptedPad = pad;
      navigator.getGamepads = () => [pad];
    });
    const axis = (i, v) => page.evaluate(([i, v]) => { window.scriptedPad.axes[i] = v; }, [i, v]);
    const press = async (i) => {
      const hold = (down) => page.evaluate(([i, d]) => {
        window.scriptedPad.buttons[i] = { pressed: d, touched: d, value: d ? 1 : 0 };
      }, [i, down]);
      await hold(true);
      await sleep(150);
      await hold(false);
      await sleep(150);
    };
    const heroAt = async () => (await dump('Hero')).objects[0].position;
    const before = await heroAt();
    await axis(0, 1); // the left stick to the right
    await sleep(800);
    await axis(0, 0);
    const after = await heroAt();
    assert.ok(Math.hypot(after[0] - before[0], after[2] - before[2]) > 0.5, `the stick walked him from ${before} to ${after}`);

    await press(9); // start
    await until('start pauses', async () => (await dump('__none__')).timeScale, (s) => s === 0);
    // The shoulder steps the focus through the pause panel's buttons to the one that plays on.
    const seen = [];
    for (let i = 0; i < 8 && (await page.evaluate(() => window.orcade.focus())) !== 'b_play'; ++i) {
      await press(5);
      seen.push(await page.evaluate(() => window.orcade.focus()));
    }
    assert.equal(await page.evaluate(() => window.orcade.focus()), 'b_play', `the focus went ${seen.join(', ')}`);
    await press(0); // south
    await until('south pressed the framed button', async () => (await dump('__none__')).timeScale, (s) => s === 1);
  });

  await t.test('the visit so far replays headless to the page\'s own dump', async (t) => {
    const sim = ['build/test/orcade-sim', 'build/release/orcade-sim'].map((f) => path.join(ROOT, f)).find((f) => {
      try {
        accessSync(f, constants.X_OK);
        return true;
      } catch {
        return false;
      }
    });
    const replay = await page.evaluate(() => window.orcade.replay());
    assert.match(replay, /^orcade-replay 1 orcade \S+\n/);
    assert.match(replay, /\nquit no\n/, 'a page cannot end itself');
    if (!sim) return t.skip('no orcade-sim built');
    const file = path.join(temp, 'visit.replay');
    writeFileSync(file, replay);
    const run = spawnSync(sim, ['--replay', file, '--dump-final'], { encoding: 'utf8', maxBuffer: 1 << 28,
                                                                     env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
    assert.equal(run.status, 0, run.stderr);
    const lines = run.stdout.trim().split('\n').map((l) => JSON.parse(l));
    const note = replay.slice(replay.lastIndexOf('# final dump ') + '# final dump '.length).split('\n')[0];
    // The page's maths library rounds the last digit of an angle now and then otherwise than the
    // desktop's: the same world, every number within a hair (angles taken round 360).
    const differences = [];
    const same = (a, b, at) => {
      if (typeof a === 'number' && typeof b === 'number') {
        const d = Math.abs(a - b);
        if (Math.min(d, Math.abs(d - 360)) > 1e-3) differences.push(`${at}: ${a} in the page, ${b} replayed`);
      } else if (a && b && typeof a === 'object' && typeof b === 'object') {
        const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
        for (const k of keys) same(a[k], b[k], `${at}/${k}`);
      } else if (a !== b) {
        differences.push(`${at}: ${JSON.stringify(a)} in the page, ${JSON.stringify(b)} replayed`);
      }
    };
    same(JSON.parse(note), lines.filter((l) => l.dump).pop(), '');
    const said = lines.filter((l) => !l.dump).map((l) => JSON.stringify(l)).slice(0, 12).join('\n');
    assert.deepEqual(differences.slice(0, 5), [], `the replay printed:\n${said}`);
  });

  await t.test('with the site gone, a reload starts the game with the gift\'s coins', async () => {
    await page.reload();
    await until('the menu loads offline', () => scene(), (s) => s === 'NewMenu');
    assert.equal((await prefs()).coins, coinsAfterGift);
  });

  if (process.env.ORCADE_WEB_CONSOLE) console.log(consoleLines.join('\n'));
  assert.deepEqual(problems, [], 'no script errors on the page');
  // The game's own log lines go to the console's debug level, out of a player's way.
  assert.ok(consoleTypes.get('debug') > 0, 'the game logs at the debug level');
  assert.equal(consoleTypes.get('log') || 0, 0, consoleLines.join('\n'));
});
