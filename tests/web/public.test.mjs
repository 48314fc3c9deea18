// public.test.mjs: the public site (build-web/site) takes nothing from its address: with
// ?script= and ?promotion= it still shows its play button, runs no scenario, has none of
// the test site's globals and asks nothing of the promotion server named there; its page
// carries the Content-Security-Policy and no inline script.
// Depends on: lib/site.mjs, lib/browser.mjs, node:test, node:http.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { publicSiteDir, serveSite } from './lib/site.mjs';
import { launch, phone, recordConsole, waitFor } from './lib/browser.mjs';

let site, browser, promotion;
const promotionRequests = [];
before(async () => {
  if (!fs.existsSync(path.join(publicSiteDir, 'index.html'))) throw new Error(`no public site at ${publicSiteDir}: run make web`);
  site = await serveSite(publicSiteDir);
  promotion = http.createServer((req, res) => { promotionRequests.push(req.url); res.writeHead(404).end(); });
  await new Promise((done) => promotion.listen(0, '127.0.0.1', done));
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await site?.close();
  promotion?.close();
});

test('the public site ignores ?script= and ?promotion=', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const log = recordConsole(page);
  const promotionUrl = `http://127.0.0.1:${promotion.address().port}/`;
  try {
    await page.goto(`${site.url}index.html?script=scenarios/whole_day.scn&promotion=${encodeURIComponent(promotionUrl)}`);
    await waitFor(page, 'the play button', () => !document.getElementById('play').hidden, null, 60_000);
    const globals = await page.evaluate(() => ({
      result: typeof window.kestrawinResult, state: typeof window.kestrawinState, read: typeof window.kestrawinReadFile,
      scenarios: (() => { try { window.Module.FS.stat('/scenarios'); return true; } catch { return false; } })(),
    }));
    assert.deepEqual(globals, { result: 'undefined', state: 'undefined', read: 'undefined', scenarios: false });
    await page.tap('#play');
    for (const end = Date.now() + 60_000; !log.some((l) => l.includes('main menu at'));) {
      assert.ok(Date.now() < end, 'timed out after 60 s waiting for the main menu');
      await new Promise((done) => setTimeout(done, 100));
    }
    assert.deepEqual(promotionRequests, [], 'the promotion server named in the address was asked');
    assert.ok(!log.some((l) => l.includes('script') && l.includes('scenario')), log.join('\n'));
    const html = fs.readFileSync(path.join(publicSiteDir, 'index.html'), 'utf8');
    assert.match(html, /<meta http-equiv="Content-Security-Policy" content="[^"]*script-src 'self' 'wasm-unsafe-eval'/);
    assert.doesNotMatch(html, /<script>|<script(?![^>]*\bsrc=)[^>]*>|\son[a-z]+=/i);
  } catch (err) {
    console.log(log.join('\n'));
    throw err;
  } finally {
    await context.close();
  }
});
