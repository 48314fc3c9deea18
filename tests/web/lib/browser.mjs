// browser.mjs: Debian's chromium, headless with its software WebGL (SwiftShader behind
// ANGLE), started by playwright-core, or with a kept profile; the phone's context; waits that
// always time out; the GPU process and its resident memory.
// Depends on: playwright-core, node's child_process (to find chromium on PATH), fs (/proc).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { chromium } from 'playwright-core';

// The chromium on PATH (or KESTRAWIN_CHROMIUM), never a browser downloaded by a test tool.
export function chromiumPath() {
  if (process.env.KESTRAWIN_CHROMIUM) return process.env.KESTRAWIN_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium not found on PATH (make test installs Debian\'s chromium)');
  }
}

const flags = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',   // WebGL 1 without a GPU
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
];

// Starts the browser within 60 s or fails with one line saying why.
export async function launch() {
  const executablePath = chromiumPath();
  try {
    return await chromium.launch({ executablePath, headless: true, args: flags, timeout: 60_000 });
  } catch (err) {
    const first = String(err.message).split('\n').find((line) => line.trim()) ?? String(err);
    throw new Error(`chromium (${executablePath}) could not start: ${first}`);
  }
}

// The browser with a profile kept in `dir` (a service worker and its cache outlive a page),
// as one context with `options` (e.g. phone).
export async function launchPersistent(dir, options) {
  const executablePath = chromiumPath();
  try {
    return await chromium.launchPersistentContext(dir, { executablePath, headless: true, args: flags, timeout: 60_000, ...options });
  } catch (err) {
    const first = String(err.message).split('\n').find((line) => line.trim()) ?? String(err);
    throw new Error(`chromium (${executablePath}) could not start: ${first}`);
  }
}

// A phone held sideways: 844 x 390 CSS pixels at a pixel ratio of 3, touch.
export const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Collects the page's console lines and errors, to print when a test fails.
export function recordConsole(page) {
  const lines = [];
  page.on('console', (msg) => lines.push(msg.text()));
  page.on('pageerror', (err) => lines.push(`page error: ${err.message}`));
  return lines;
}

// page.waitForFunction with a timeout that names what was awaited. The timeout is kept on
// this side too: a page whose main thread is busy (a scenario runs to its end in one go)
// cannot run the browser's own timer.
export async function waitFor(page, what, fn, arg, timeout, polling = 50) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${timeout / 1000} s waiting for ${what}`)),
                       timeout + 5_000);
  });
  try {
    return await Promise.race([page.waitForFunction(fn, arg, { timeout, polling }), late]);
  } catch (err) {
    if (err.name !== 'TimeoutError') throw err;
    throw new Error(`timed out after ${timeout / 1000} s waiting for ${what}`);
  } finally {
    clearTimeout(timer);
  }
}

// The pid of the browser's GPU process (where SwiftShader draws every page's WebGL), or null.
export async function gpuProcessOf(browser) {
  const cdp = await browser.newBrowserCDPSession();
  try {
    const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
    return processInfo.find((p) => p.type === 'GPU')?.id ?? null;
  } finally {
    await cdp.detach().catch(() => {});
  }
}

// Samples the resident memory of process `pid` (MB) every `everyMs`: now() gives
// { peak, last } so far (0 when it could not be read), stop() ends it and gives them.
export function watchMemory(pid, everyMs = 1000) {
  const figures = { peak: 0, last: 0 };
  const sample = () => {
    try {
      const kb = Number(/VmRSS:\s*(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
      figures.last = kb / 1024;
      figures.peak = Math.max(figures.peak, figures.last);
    } catch { /* gone, or no /proc */ }
  };
  sample();
  const timer = setInterval(sample, everyMs);
  return { now: () => ({ ...figures }), stop: () => { clearInterval(timer); sample(); return figures; } };
}
