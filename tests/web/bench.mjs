#!/usr/bin/env node
// bench.mjs: the web edition in headless chromium at a phone's viewport, beside the native
// host: what the page transfers (as served, and gzip-compressed), the time from page load
// to its first frame and to the main menu, and the frame times of the busiest screen,
// the play button on an emulated fast 4G and slow 3G network (DevTools, cache off, gzip on)
// and the bytes until the main menu, each with its target and met/MISSED. `make bench-web` runs it (after make web and
// make build); exits 1 if a figure misses its target.
// Depends on: lib/site.mjs, lib/browser.mjs, lib/touch.mjs, lib/frames.mjs,
//        lib/native.mjs, node's zlib and child_process.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { nativeHost, repoRoot, requireSite, serveSite } from './lib/site.mjs';
import { launch, phone, waitFor } from './lib/browser.mjs';
import { finger as fingerOn, intoMiniGame } from './lib/touch.mjs';
import { recordFrames, framesOn, mean, percentile, worst } from './lib/frames.mjs';
import { runNative } from './lib/native.mjs';

const MB = 1024 * 1024;
// The level map's button of each mini-game, in design points (assets/scenes/selectionBtns.csb).
const mapButtons = {
  GamePlaySceneGetUp: [749, 155], GamePlaySceneDressUp: [596, 211], GamePlaySceneSpa: [409, 197],
  GamePlaySceneHairStyle: [128, 355], GamePlaySceneCleaning: [395, 527], GamePlaySceneCooking: [506, 427],
  GamePlaySceneTickets: [614, 562], GamePlaySceneGlasses: [834, 527], GamePlaySceneEating: [710, 420],
  GamePlaySceneClose: [834, 338],
};
// Played when bench_handover names none of them.
const usualBusiest = 'GamePlaySceneCleaning';
const targets = {
  gzipBytes: 12 * MB,        // ten seconds on a 10 Mbit/s mobile connection
  rawBytes: 16 * MB,         // a server that does not compress: under fourteen seconds
  firstFrameMs: 3000,        // from the page's start on localhost, the play button pressed at once
  menuOverChainMs: 1500,     // main menu: the start-up chain's own length, plus hand-over costs
  frameMs: 1000 / 30,        // the game's frame, main-thread time and interval alike
  fast4gPlayMs: 2500,        // play button usable on fast 4G
  slow3gPlayMs: 30_000,      // play button usable on slow 3G
  startBytes: 1.5 * MB,      // bytes until the main menu, the packages fetched behind it aside
};
// DevTools' network emulation; throughput in bytes a second. `before` is the figure measured
// the same way (gzip on) before the site was split into packages, when one 7.8 MB package
// came ahead of the play button: 7.65 MB on the wire before it.
const networks = [
  { name: 'fast 4G', latency: 150, bytesPerSecond: 9e6 / 8, target: 'fast4gPlayMs', beforeMs: 8270 },
  { name: 'slow 3G', latency: 400, bytesPerSecond: 400e3 / 8, target: 'slow3gPlayMs', beforeMs: 162_200 },
];
const beforeBytes = 7.65 * MB;

let failed = false;
function report(what, value, unit, target, holds) {
  const ok = holds(value, target);
  if (!ok) failed = true;
  const fmt = (x) => (unit === 'MB' ? (x / MB).toFixed(2) : x.toFixed(1));
  console.log(`${what.padEnd(62)} ${fmt(value).padStart(9)} ${unit.padEnd(3)} ` +
              `(target ${holds === le ? '<=' : '>='} ${fmt(target)} ${unit}): ${ok ? 'met' : 'MISSED'}`);
}
const le = (v, t) => v <= t;

// The page played by a finger: the play button, then the main menu's play and the busiest
// screen's mini-game on the map, its frames recorded for `seconds`.
async function playPage(browser, site, busiest, seconds) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const fetched = [];
  page.on('response', async (response) => {
    try { fetched.push({ url: response.url(), body: await response.body() }); } catch { /* redirects */ }
  });
  const times = {};
  page.on('console', (msg) => {
    const m = /^kestrawin: (first frame|main menu) at (\d+) ms$/.exec(msg.text());
    if (m) times[m[1]] = Number(m[2]);
  });
  await recordFrames(page);
  await page.goto(`${site.url}index.html`, { timeout: 60_000 });
  await page.locator('#play').click({ timeout: 60_000 });
  times.play = await page.evaluate(() => performance.now());
  await waitFor(page, 'the main menu', () => window.kestrawinState().screen === 'MainMenu', null, 60_000);
  const menuFrame = await page.evaluate(() => window.kestrawinState().frames);
  await intoMiniGame(page, await fingerOn(page), mapButtons[busiest], busiest);
  await page.waitForTimeout(seconds * 1000);
  const frames = await framesOn(page, busiest, 1000);  // past the hand-over's first second
  await context.close();
  return { fetched, times, menuFrame, frames };
}

// One visit on an emulated network, cache off, the site served gzip-compressed: when the
// play button can be pressed, and the bytes on the wire until then and until the main menu
// (the packages the loader fetches behind the first screen counted apart).
async function onNetwork(browser, site, network) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: network.latency,
    downloadThroughput: network.bytesPerSecond, uploadThroughput: network.bytesPerSecond,
  });
  const urls = new Map();
  let bytes = 0, behind = 0, playing = false;
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, { url: e.request.url, behind: playing }));
  cdp.on('Network.loadingFinished', (e) => {
    if (urls.get(e.requestId)?.behind && /\/pkg\//.test(urls.get(e.requestId).url)) behind += e.encodedDataLength;
    else bytes += e.encodedDataLength;
  });
  let menu = false;
  page.on('console', (msg) => { if (/^kestrawin: main menu at/.test(msg.text())) menu = true; });
  await page.goto(`${site.url}index.html`, { timeout: 60_000, waitUntil: 'commit' });
  await page.locator('#play').waitFor({ state: 'visible', timeout: 300_000 });
  const playMs = await page.evaluate(() => performance.now());
  const playBytes = bytes;
  playing = true;
  await page.locator('#play').click();
  for (const end = Date.now() + 60_000; !menu && Date.now() < end;) await page.waitForTimeout(100);
  await context.close();
  return { playMs, playBytes, menuBytes: bytes, behind };
}

// The native host: a scenario of one frame, timed from the process start to its end; and
// the first frame at which the start-up chain shows the main menu (found by halving).
async function nativeStart() {
  const started = Date.now();
  const { dir } = await runNative(['frames 1']);
  const firstFrameMs = Date.now() - started;
  fs.rmSync(dir, { recursive: true, force: true });
  let [low, high] = [1, 600];                   // no main menu at low, main menu at high
  while (high - low > 1) {
    const middle = Math.floor((low + high) / 2);
    try {
      const run = await runNative([`frames ${middle}`, 'expect scene MainMenu']);
      fs.rmSync(run.dir, { recursive: true, force: true });
      high = middle;
    } catch {
      low = middle;
    }
  }
  return { firstFrameMs, menuFrame: high };
}

// bench_handover's busiest mini-game screen and its figures: { screen, frames, mean, worst },
// or { why } it has none.
function nativeBusiest() {
  const bench = path.join(path.dirname(path.dirname(path.dirname(nativeHost))), 'bench', 'bench_handover');
  if (!fs.existsSync(bench)) return Promise.resolve({ why: `${bench} not built` });
  return new Promise((resolve) => {
    execFile(bench, { timeout: 900_000, maxBuffer: 16 << 20 }, (err, stdout, stderr) => {
      const screens = [...(stdout ?? '').matchAll(
        /^screen (\w+)\s+(\d+) frames, mean\s+([\d.]+) ms, worst\s+([\d.]+) ms$/gm)]
        .map((m) => ({ screen: m[1], frames: Number(m[2]), mean: Number(m[3]), worst: Number(m[4]) }))
        .filter((row) => mapButtons[row.screen])
        .sort((a, b) => b.mean - a.mean);
      if (screens.length) resolve(screens[0]);
      else resolve({ why: `bench_handover printed no figures: ${`${stdout}${stderr}`.trim().split('\n').pop()}` });
    });
  });
}

async function main() {
  requireSite();
  // The native runs first, alone, so neither side's figures bear the other's load.
  const handover = await nativeBusiest();
  const start = await nativeStart();
  const busiest = handover.screen ?? usualBusiest;
  const site = await serveSite();
  const browser = await launch();
  let played;
  const visits = [];
  try {
    played = await playPage(browser, site, busiest, 10);
    for (const network of networks) visits.push({ network, ...(await onNetwork(browser, site, network)) });
  } finally {
    await browser.close();
    await site.close();
  }

  const raw = played.fetched.reduce((sum, f) => sum + f.body.length, 0);
  const gzip = played.fetched.reduce((sum, f) => sum + zlib.gzipSync(f.body, { level: 6 }).length, 0);
  const largest = [...played.fetched].sort((a, b) => b.body.length - a.body.length).slice(0, 3)
    .map((f) => `${path.basename(new URL(f.url).pathname)} ${(f.body.length / MB).toFixed(2)} MB`).join(', ');
  console.log(`web edition in headless chromium (${phone.viewport.width} x ${phone.viewport.height} CSS px, ` +
              `pixel ratio ${phone.deviceScaleFactor}); native host headless beside it`);
  console.log(`transfer: ${played.fetched.length} files to the main menu; largest: ${largest}`);
  report('transfer, as served', raw, 'MB', targets.rawBytes, le);
  report('transfer, gzip-compressed', gzip, 'MB', targets.gzipBytes, le);

  const { play, 'first frame': first, 'main menu': menu } = played.times;
  const chainMs = (start.menuFrame / 30) * 1000;
  console.log(`play pressed at ${play.toFixed(0)} ms; native host: a one-frame run takes ${start.firstFrameMs} ms ` +
              `from process start, its main menu shows at frame ${start.menuFrame} (${chainMs.toFixed(0)} ms ` +
              `of game time); the page's at frame ${played.menuFrame}`);
  report('page load to first frame', first ?? Infinity, 'ms', targets.firstFrameMs, le);
  report('first frame to main menu, beyond the start-up chain', (menu ?? Infinity) - first - chainMs, 'ms',
         targets.menuOverChainMs, le);

  const { cpu, intervals, count } = played.frames;
  console.log(`busiest screen ${busiest}: ${count} frames over 9 s; native (bench_handover): ` +
              (handover.why ?? `mean ${handover.mean} ms, worst ${handover.worst} ms a frame over ${handover.frames} frames`));
  report(`${busiest}: main-thread time a frame, mean`, mean(cpu), 'ms', targets.frameMs, le);
  report(`${busiest}: main-thread time a frame, 95th percentile`, percentile(cpu, 95), 'ms', targets.frameMs, le);
  console.log(`${busiest}: main-thread time a frame, worst ${worst(cpu).toFixed(1)} ms`);
  report(`${busiest}: interval between frames, mean`, mean(intervals), 'ms', targets.frameMs + 2, le);

  for (const { network, playMs, playBytes, menuBytes, behind } of visits) {
    console.log(`${network.name} (${(network.bytesPerSecond * 8 / 1e6).toFixed(1)} Mbit/s, ${network.latency} ms), ` +
                `cache off, gzip on: ${(playBytes / MB).toFixed(2)} MB before the play button, ` +
                `${(behind / MB).toFixed(2)} MB of packages behind it by the main menu; ` +
                `before the split: play button at ${(network.beforeMs / 1000).toFixed(1)} s`);
    report(`${network.name}: play button usable`, playMs, 'ms', targets[network.target], le);
    if (network === networks[0]) {
      console.log(`bytes until the main menu before the split: ${(beforeBytes / MB).toFixed(2)} MB`);
      report('bytes until the main menu, packages behind it aside', menuBytes, 'MB', targets.startBytes, le);
    }
  }
  process.exitCode = failed ? 1 : 0;
}

main().catch((err) => {
  console.error(`bench-web: ${err.message.split('\n')[0]}`);
  process.exitCode = 1;
});
