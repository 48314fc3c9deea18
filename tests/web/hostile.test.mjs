// hostile.test.mjs: the web edition against a promotion server that misbehaves. A small
// server of this test's own on 127.0.0.1 (at most 60 requests, every answer ended within
// 30 s, all closed at the end) is named by the test build's ?promotion= setting; the game
// is started by its play button and must reach the main menu and keep playing there, with
// no page error, whatever the server answers: one byte over the rules' bound, a body that
// never ends, a gzip bomb, an answer that stalls, oversized images, redirects to
// javascript: and file:, rules that are not UTF-8 (the three bytes of a lone surrogate);
// what the game keeps of it in local storage stays well-formed text. Each case runs in a
// browser of its own, so the renderer's peak resident size (its VmHWM) is that case's
// alone; it is printed beside the run with no server and must stay within 150 MB of it.
// KESTRAWIN_HOSTILE_FIGURES=FILE also writes the figures there, a line a run
// (bench_hostile_server prints them as its browser column).
// Depends on: lib/site.mjs, lib/browser.mjs, node's http, zlib, fs, node:test; /proc, the
//        browser's own process list (CDP).
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import zlib from 'node:zlib';
import { requireSite, serveSite } from './lib/site.mjs';
import { launch, recordConsole, waitFor } from './lib/browser.mjs';

const rulesBound = 16 * 1024;
const startPath = '/quillfen_extra/universal/start_universal_landscape.txt';
const exitPath = '/quillfen_extra/universal/back_exit.xml';
const peakRoomMb = 150;
const playAfterMenuMs = 9_000;   // the menu asks for the rules again; their 4 s time-outs pass
const maxRequests = 60;
const answerLifeMs = 30_000;
// An aborted transfer stops the server's writes: what it sends stays far below a body that never ends.
const maxSentMb = 64;

const cors = { 'access-control-allow-origin': '*', 'cache-control': 'no-store' };
const startRules = (base) =>
  `a=on|b=on|c=3|d=5|e=1|f=a.b,c.d,e.f,g.h|g=${base}/img/thumb.png|h=a.b|i=${base}/img/ad.png`;
const exitRules = (base) => `<ids>a.b,c.d,e.f,g.h</ids><img>${base}/img/exit.png</img>`;

// 512 MB of one byte, gzip'd (about 0.5 MB on the wire).
async function gzipBomb() {
  const gzip = zlib.createGzip({ level: 9 });
  const parts = [];
  gzip.on('data', (part) => parts.push(part));
  const done = new Promise((resolve) => gzip.on('end', resolve));
  const block = Buffer.alloc(1 << 20, 97);
  for (let i = 0; i < 512; ++i) if (!gzip.write(block)) await new Promise((r) => gzip.once('drain', r));
  gzip.end();
  await done;
  return Buffer.concat(parts);
}

// Answers, by what they do to a response. Each counts what it sent in `sent`.
const send = (res, sent, status, body, headers = {}) => {
  res.writeHead(status, { ...cors, 'content-length': body.length, ...headers });
  sent.bytes += body.length;
  res.end(body);
};
const endless = (res, sent) => {
  const chunk = Buffer.alloc(64 * 1024, 120);
  res.writeHead(200, { ...cors, 'content-type': 'text/plain' });
  let open = true;
  res.on('close', () => { open = false; });
  const pump = () => {
    while (open && sent.bytes < 8 * 2 ** 30) {
      sent.bytes += chunk.length;
      if (!res.write(chunk)) { res.once('drain', pump); return; }
    }
  };
  pump();
};
const stall = (res, sent) => {
  res.writeHead(200, { ...cors, 'content-length': 1000 });
  sent.bytes += 10;
  res.write('a=on|b=on|');   // and nothing more, until the server closes
};
const redirect = (res, sent, to) => send(res, sent, 302, Buffer.alloc(0), { location: to });

// Per case: the answer for a path, given the server's base address and the gzip bomb.
const cases = [
  { name: 'one byte over the rules bound',
    answer: (path, res, sent) => send(res, sent, 200, Buffer.alloc(rulesBound + 1, 114)) },
  { name: 'endless body', answer: (path, res, sent) => endless(res, sent) },
  { name: 'gzip bomb (rules and images)',
    answer: (path, res, sent, { base, bomb }) => (path === startPath
      ? send(res, sent, 200, Buffer.from(startRules(base)))
      : send(res, sent, 200, bomb, { 'content-encoding': 'gzip', 'content-type': 'image/png' })) },
  { name: 'stalled answer', answer: (path, res, sent) => stall(res, sent) },
  { name: 'oversized images (3 MB)',
    answer: (path, res, sent, { base }) => {
      if (path === startPath) return send(res, sent, 200, Buffer.from(startRules(base)));
      if (path === exitPath) return send(res, sent, 200, Buffer.from(exitRules(base)));
      return send(res, sent, 200, Buffer.alloc(3 << 20, 7), { 'content-type': 'image/png' });
    } },
  { name: 'redirect to javascript:', answer: (path, res, sent) => redirect(res, sent, 'javascript:alert(1)') },
  { name: 'redirect to file:', answer: (path, res, sent) => redirect(res, sent, 'file:///etc/passwd') },
  { name: 'rules that are not UTF-8', answer: (path, res, sent) => send(res, sent, 200, Buffer.from([0xed, 0xa0, 0x80])) },
];

// A server for one case: bounded in requests and in each answer's life; close() ends all.
function hostileServer(answer, bomb) {
  const seen = [];
  const sent = { bytes: 0 };
  const open = new Set();
  const server = http.createServer((req, res) => {
    const path = new URL(req.url, 'http://127.0.0.1').pathname;
    seen.push(path);
    if (seen.length > maxRequests) { res.writeHead(503, cors).end(); return; }
    const life = setTimeout(() => res.destroy(), answerLifeMs);
    open.add(res);
    res.on('close', () => { clearTimeout(life); open.delete(res); });
    answer(path, res, sent, { base: server.base, bomb });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    server.base = `http://127.0.0.1:${server.address().port}`;
    resolve({ base: server.base, seen, sent, open,
              close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }) });
  }));
}

// The largest VmHWM (MB) of the browser's renderer processes, as the browser lists them.
async function rendererPeakMb(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  let peak = 0;
  for (const { type, id } of processInfo) {
    if (type !== 'renderer') continue;
    try {
      const hwm = /VmHWM:\s+(\d+)/.exec(fs.readFileSync(`/proc/${id}/status`, 'utf8'));
      if (hwm) peak = Math.max(peak, Number(hwm[1]) / 1024);
    } catch { /* gone */ }
  }
  return peak;
}

// Starts the game with `promotion` as its server, to the main menu and then some play there;
// resolves to the renderer's peak. Fails on a page error, an abort or a menu not reached.
async function play(site, promotion) {
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 960, height: 640 } });
    const page = await context.newPage();
    const log = recordConsole(page);
    const query = promotion ? `?promotion=${encodeURIComponent(promotion)}` : '';
    try {
      await page.goto(`${site.url}index.html${query}`, { timeout: 60_000 });
      await page.locator('#play').click({ timeout: 60_000 });
      await waitFor(page, 'the main menu', () => window.kestrawinState().screen === 'MainMenu', null, 60_000);
      const frames = await page.evaluate(() => window.kestrawinState().frames);
      await page.waitForTimeout(playAfterMenuMs);
      const now = await page.evaluate(() => window.kestrawinState());
      assert.equal(now.screen, 'MainMenu');
      assert.ok(now.frames > frames + 30, `the game kept playing (${frames} -> ${now.frames} frames)`);
      const faults = log.filter((l) => /page error|aborted|out of bounds|RuntimeError/.test(l));
      assert.deepEqual(faults, [], 'no page error');
      // What the game kept of the answers is well-formed text.
      const odd = await page.evaluate(() => {
        window.Module._kestrawin_flush();
        return Object.keys(localStorage).filter((k) => !(k + localStorage.getItem(k)).isWellFormed());
      });
      assert.deepEqual(odd, [], 'no stored text holds a lone surrogate');
      return { peakMb: await rendererPeakMb(browser), log };
    } catch (err) {
      err.message += `\n${log.slice(-15).join('\n')}`;
      throw err;
    }
  } finally {
    await browser.close();
  }
}

describe('a hostile promotion server', { concurrency: 2 }, () => {
  let site, bomb, reference;
  const figures = [];
  before(async () => {
    requireSite();
    site = await serveSite();
    bomb = await gzipBomb();
    reference = (await play(site, '')).peakMb;
  });
  after(async () => {
    await site?.close();
    const target = reference + peakRoomMb;
    console.log(`renderer peak with no server: ${reference.toFixed(0)} MB`);
    for (const f of figures)
      console.log(`${f.name.padEnd(32)} renderer peak ${f.peakMb.toFixed(0).padStart(5)} MB (target <= ${target.toFixed(0)}):`
                  + ` ${f.peakMb <= target ? 'met' : 'MISSED'}; server sent ${(f.sentBytes / 2 ** 20).toFixed(2)} MB`
                  + ` in ${f.requests} requests`);
    // One line a run: its name, the renderer's peak and its target (none for the reference), in MB.
    if (process.env.KESTRAWIN_HOSTILE_FIGURES)
      fs.writeFileSync(process.env.KESTRAWIN_HOSTILE_FIGURES,
                       [`no server\t${reference.toFixed(1)}\t`, ...figures.map((f) => `${f.name}\t${f.peakMb.toFixed(1)}\t${target.toFixed(1)}`)]
                         .join('\n') + '\n');
  });

  for (const c of cases) {
    test(c.name, { timeout: 180_000 }, async () => {
      const server = await hostileServer(c.answer, bomb);
      try {
        const { peakMb } = await play(site, server.base);
        figures.push({ name: c.name, peakMb, sentBytes: server.sent.bytes, requests: server.seen.length });
        assert.equal(server.open.size, 0, 'every answer was ended or aborted by the browser');
        assert.ok(server.seen.includes(startPath), `the game asked for the rules (${server.seen.join(', ')})`);
        assert.ok(server.sent.bytes <= maxSentMb * 2 ** 20,
                  `the server sent ${(server.sent.bytes / 2 ** 20).toFixed(0)} MB: the transfers were not aborted`);
        assert.ok(peakMb <= reference + peakRoomMb,
                  `renderer peak ${peakMb.toFixed(0)} MB, more than ${peakRoomMb} MB over ${reference.toFixed(0)} MB`);
      } finally {
        await server.close();
      }
    });
  }
});
