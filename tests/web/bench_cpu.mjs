#!/usr/bin/env node
// bench_cpu.mjs: the web edition at a phone's speed. Headless chromium at the phone's
// viewport with DevTools CPU throttling at x1, x4 (a mid-range phone) and x6: a finger
// plays the main menu, the level map and each of the three busiest mini-games, and the
// game frames each screen draws (the end of the animation frame that drew one) give its
// frames a second and the worst gap between frames around each hand-over (1.5 s either
// side of the screen's first frame). Printed with target and met/MISSED (as
// bench/run_benchmarks.py reads them); exits 1 if one is missed. SwiftShader pins its
// threads to the first cores whatever taskset says, so the cores the GPU process's
// threads ran on are printed too. `make bench-web` runs it after bench.mjs.
// Depends on: lib/site.mjs, lib/browser.mjs, lib/touch.mjs, lib/frames.mjs, node's fs.
import fs from 'node:fs';
import { requireSite, serveSite } from './lib/site.mjs';
import { gpuProcessOf, launch, phone, waitFor } from './lib/browser.mjs';
import { finger as fingerOn, intoMiniGame } from './lib/touch.mjs';
import { recordFrames, worst } from './lib/frames.mjs';

// The three busiest mini-games by bench_handover's mean frame on each screen (natively
// 8.8, 7.9 and 7.4 ms; the others 7.1 ms or less), and their buttons on the level map
// (design points, assets/scenes/selectionBtns.csb).
const busiest = { GamePlaySceneCleaning: [395, 527], GamePlaySceneGlasses: [834, 527], GamePlaySceneTickets: [614, 562] };
const rates = [1, 4, 6];
// What a phone of each speed must hold; at full speed (x1) as at x4.
const targets = { 1: { fps: 29.5, gapMs: 50 }, 4: { fps: 29.5, gapMs: 50 }, 6: { fps: 28, gapMs: 100 } };
const settleMs = 1000;   // a screen's frames are counted from 1 s after its first
const handOverMs = 1500; // either side of a screen's first frame
const playMs = 8000;     // on the mini-game

let failed = false;
function report(what, value, unit, target, atLeast) {
  const ok = atLeast ? value >= target : value <= target;
  if (!ok) failed = true;
  console.log(`${what.padEnd(58)} ${value.toFixed(1).padStart(7)} ${unit.padEnd(3)} ` +
              `(target ${atLeast ? '>=' : '<='} ${target} ${unit}): ${ok ? 'met' : 'MISSED'}`);
}

// The cores the GPU process's threads were last seen running on, sampled while `run` runs
// (the browser starts its GPU process with the first page that draws).
async function watchGpuCores(browser, run) {
  const gpu = { id: null, allowed: new Set(), seen: new Map() };
  const sample = () => {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${gpu.id}/task`); } catch { return; }
    for (const task of tasks) {
      try {
        const stat = fs.readFileSync(`/proc/${gpu.id}/task/${task}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const core = Number(fields[36]);  // field 39, "processor", counted from the state (field 3)
        if (fields[0] === 'R') gpu.seen.set(core, (gpu.seen.get(core) ?? 0) + 1);
        // Each thread's own affinity: a thread may be pinned where its process is not.
        const allowed = /Cpus_allowed_list:\s*(\S+)/.exec(fs.readFileSync(`/proc/${gpu.id}/task/${task}/status`, 'utf8'));
        if (allowed) gpu.allowed.add(allowed[1]);
      } catch { /* the thread ended */ }
    }
  };
  let asking = false;
  const timer = setInterval(async () => {
    if (gpu.id !== null) return sample();
    if (asking) return;
    asking = true;
    gpu.id = (await gpuProcessOf(browser).catch(() => null)) ?? null;
    asking = false;
  }, 50);
  try {
    await run();
    return gpu.id === null ? null : { pid: gpu.id, allowed: [...gpu.allowed].join(' / '), seen: gpu.seen };
  } finally {
    clearInterval(timer);
  }
}

// One page at `rate`: the play button, the menu's play, the map's button of `game`, then
// `playMs` on it. Resolves to the frame log [start, main-thread ms, screen, frames].
async function playAt(browser, site, rate, game) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  try {
    await recordFrames(page);
    await page.goto(`${site.url}index.html`, { timeout: 60_000 });
    await page.locator('#play').waitFor({ state: 'visible', timeout: 60_000 });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.locator('#play').click({ timeout: 60_000 });
    await waitFor(page, 'the main menu', () => window.kestrawinState().screen === 'MainMenu', null, 120_000);
    await intoMiniGame(page, await fingerOn(page), busiest[game], game);
    await page.waitForTimeout(playMs);
    return await page.evaluate(() => window.kestrawinFrameLog);
  } finally {
    await context.close();
  }
}

// From the frame log: each screen's frames a second (past its first second) and the worst
// gap between game frames around its hand-over.
function figures(log) {
  const drawn = log.filter((row, i) => i > 0 && row[3] !== log[i - 1][3]).map(([start, ms, screen]) =>
    ({ at: start + ms, screen }));
  const screens = {};
  for (const [i, frame] of drawn.entries()) {
    if (i > 0 && drawn[i - 1].screen === frame.screen) continue;
    const on = drawn.filter((f, j) => j >= i && f.screen === frame.screen && f.at >= frame.at + settleMs);
    const span = on.length > 1 ? on[on.length - 1].at - on[0].at : 0;
    const near = drawn.filter((f) => Math.abs(f.at - frame.at) <= handOverMs);
    const gaps = near.slice(1).map((f, j) => f.at - near[j].at);
    screens[frame.screen] = { fps: span ? ((on.length - 1) * 1000) / span : 0, gap: worst(gaps) };
  }
  return screens;
}

async function main() {
  requireSite();
  const site = await serveSite();
  const browser = await launch();
  const results = {};
  let cores = null;
  try {
    cores = await watchGpuCores(browser, async () => {
      for (const rate of rates) {
        results[rate] = {};
        for (const game of Object.keys(busiest)) {
          const screens = figures(await playAt(browser, site, rate, game));
          for (const [screen, f] of Object.entries(screens)) {
            const kept = results[rate][screen];
            results[rate][screen] = kept ? { fps: Math.min(kept.fps, f.fps), gap: Math.max(kept.gap, f.gap) } : f;
          }
        }
      }
    });
  } finally {
    await browser.close();
    await site.close();
  }
  console.log(`web edition at a phone's speed: headless chromium, ${phone.viewport.width} x ${phone.viewport.height} ` +
              `CSS px at pixel ratio ${phone.deviceScaleFactor}, DevTools CPU throttling x${rates.join(', x')}`);
  if (cores) {
    const used = [...cores.seen.entries()].sort((a, b) => a[0] - b[0]).map(([core, n]) => `${core} (${n})`);
    console.log(`GPU process ${cores.pid} (SwiftShader): its threads' allowed cores ${cores.allowed || '?'}; its threads ran on cores ` +
                `${used.join(', ') || 'none seen'} (samples running there)`);
  } else {
    console.log('GPU process: not found');
  }
  for (const rate of rates) {
    const { fps, gapMs } = targets[rate];
    const screens = ['MainMenu', 'GamePlaySceneSelection', ...Object.keys(busiest)];
    for (const screen of screens) {
      const f = results[rate][screen];
      report(`x${rate} ${screen}: frames a second (worst run)`, f ? f.fps : 0, 'fps', fps, true);
    }
    const gaps = screens.filter((s) => s !== 'MainMenu').map((s) => results[rate][s]?.gap ?? Infinity);
    report(`x${rate} worst hand-over frame gap`, Math.max(...gaps), 'ms', gapMs, false);
  }
  process.exitCode = failed ? 1 : 0;
}

main().catch((err) => {
  console.error(`bench-web (cpu): ${err.message.split('\n')[0]}`);
  process.exitCode = 1;
});
