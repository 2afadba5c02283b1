// The web build in Debian's chromium (headless, WebGL 2 on SwiftShader), played as a player
// would: touches on the canvas, a reload that must keep the progress, and a look at a screen
// beside the desktop build's picture of it. Figures (first frame, frame rate) are printed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ROLVEX_WEB_SITE || join(root, 'build/web/site');
const desktop = process.env.ROLVEX_BINARY || join(root, 'build/debug/app/rolvex');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

let server, base, browser;

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no page in ${site}: run scripts/web`);
  server = createServer((req, res) => {
    const path = join(site, new URL(req.url, 'http://x').pathname.replace(/\/$/, '/index.html'));
    if (!path.startsWith(site) || !existsSync(path) || !statSync(path).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
    res.end(readFileSync(path));
  });
  const port = Number(process.env.ROLVEX_WEB_PORT || 0);
  await new Promise((ok) => server.listen(port, '127.0.0.1', ok));
  base = `http://127.0.0.1:${server.address().port}/`;
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--enable-webgl', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no user namespace sandbox
  browser = await chromium.launch({ executablePath, headless: true, args });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page of its own storage, with a portrait phone-sized canvas and touches; console errors and
// uncaught exceptions are collected.
async function openGame(context, query = '') {
  const page = await context.newPage();
  page.errors = [];
  page.lines = [];
  page.on('console', (m) => {
    page.lines.push(m.text());
    if (m.type() === 'error') page.errors.push(m.text());
  });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await loadAndWait(page, base + query);
  return page;
}

async function loadAndWait(page, url) {
  if (url) await page.goto(url);
  else await page.reload();
  await page.waitForFunction(() => window.Module && Module.firstFrameAt !== undefined, null, { timeout: 60000 });
}

async function newContext() {
  return browser.newContext({ viewport: { width: 720, height: 1280 }, hasTouch: true, isMobile: false, locale: 'en-US' });
}

// Where the named UI object is, in page pixels; null while it is not on screen.
async function uiPoint(page, name) {
  return page.evaluate((n) => {
    if (!Module.ccall('rolvex_ui_point', 'number', ['string'], [n])) return null;
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + Module.uiPoint[0] * r.width, y: r.top + Module.uiPoint[1] * r.height };
  }, name);
}

async function waitForUi(page, name, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const at = await uiPoint(page, name);
    if (at) return at;
    if (Date.now() > end) throw new Error(`${name} never showed`);
    await page.waitForTimeout(100);
  }
}

async function touch(cdp, type, at) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1 }] });
}

async function tap(page, cdp, name) {
  const at = await waitForUi(page, name);
  await touch(cdp, 'touchStart', at);
  await page.waitForTimeout(80);
  await touch(cdp, 'touchEnd', at);
  await page.waitForTimeout(250);
}

// The browser's animation frames a second over `ms`: the game draws one a frame.
async function frameRate(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const step = (t) => (t - start < ms ? (++frames, requestAnimationFrame(step)) : done((frames * 1000) / (t - start)));
    requestAnimationFrame(step);
  }), ms);
}

test('a fresh page plays the consent screen and level 1 by touch, and a reload keeps level 2', { timeout: 300000 }, async () => {
  const context = await newContext();
  const page = await openGame(context);
  const cdp = await context.newCDPSession(page);
  const firstFrame = await page.evaluate(() => Module.firstFrameAt);
  console.log(`first frame: ${Math.round(firstFrame)} ms after the page's start`);
  assert.ok(page.lines.some((l) => l.includes('Renderer: linked programs, instance pointers moved per draw, GLSL ES')));

  await tap(page, cdp, 'AcceptButton');
  await tap(page, cdp, 'OkButton');
  // One finger held from the home screen to the goal; letting go only when the reward shows.
  const hold = await waitForUi(page, 'PlayArea');
  await touch(cdp, 'touchStart', hold);
  console.log(`frame rate while rolling: ${(await frameRate(page, 3000)).toFixed(1)} fps`);
  await waitForUi(page, 'ClaimButton', 180000);
  await touch(cdp, 'touchEnd', hold);
  await tap(page, cdp, 'ClaimButton');
  // The coins fly, level 2 opens on its home screen, and what changed is written to the browser.
  const level2 = page.lines.length;
  await page.waitForFunction(() => Module.rolvexSaving !== undefined, null);
  for (let end = Date.now() + 60000; !page.lines.slice(level2).some((l) => l.includes('Loading level 2'));) {
    assert.ok(Date.now() < end, 'level 2 never loaded');
    await page.waitForTimeout(100);
  }
  await waitForUi(page, 'PlayArea');
  await page.waitForTimeout(500);
  await page.waitForFunction(() => !Module.rolvexSaving(), null, { timeout: 30000 });

  const before = page.lines.length;
  await loadAndWait(page);
  // No consent screen the second time: the home screen of level 2 is up.
  await waitForUi(page, 'PlayArea');
  const again = page.lines.slice(before);
  assert.ok(again.some((l) => l.includes('Loading level 2')), again.join('\n'));
  assert.equal(await uiPoint(page, 'AcceptButton'), null);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("level 3's home screen looks as it does in the desktop build", { timeout: 300000 }, async (t) => {
  if (!process.env.DISPLAY || !existsSync(desktop)) {
    t.skip('needs the desktop build and an X display');
    return;
  }
  // The desktop's picture of the same fresh start, two seconds in.
  const dir = mkdtempSync(join(tmpdir(), 'rolvex-web-'));
  const shot = join(dir, 'desktop.png');
  const run = spawnSync(desktop, ['--scene', 'Level3Scene', '--lang', 'en', '--seed', '7', '--data-dir', dir,
    '--screenshot', shot, '--at', '2'], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stdout + run.stderr);

  const context = await newContext();
  const page = await openGame(context, '?scene=Level3Scene&lang=en&seed=7');
  await waitForUi(page, 'PlayArea');
  await page.waitForTimeout(2000);
  const web = await page.locator('#canvas').screenshot();

  const diff = await page.evaluate(async ([a, b]) => {
    const pixels = async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
    };
    const p = await pixels(a), q = await pixels(b);
    if (p.w !== q.w || p.h !== q.h) return { size: `${p.w}x${p.h} against ${q.w}x${q.h}` };
    let sum = 0, far = 0;
    for (let i = 0; i < p.d.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(p.d[i + c] - q.d[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++far;
    }
    const n = p.d.length / 4;
    return { mean: sum / (3 * n), far: far / n };
  }, [`data:image/png;base64,${readFileSync(shot).toString('base64')}`, `data:image/png;base64,${web.toString('base64')}`]);
  rmSync(dir, { recursive: true, force: true });
  console.log(`web against desktop: mean difference ${diff.mean?.toFixed(2)} of 255, ${(100 * diff.far).toFixed(2)}% of pixels far off`);
  assert.equal(diff.size, undefined, diff.size);
  // The home screen's animations (the pulsing hint, the course's figures) move a little between
  // the two moments; a missing panel, text or course would be far more.
  assert.ok(diff.mean < 6, `mean difference ${diff.mean}`);
  assert.ok(diff.far < 0.03, `${100 * diff.far}% of pixels far off`);
  assert.deepEqual(page.errors, []);
  await context.close();
});
