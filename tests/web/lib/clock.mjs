// clock.mjs: the game's clock as the page plays it, and the canvas read back at a moment
// of it. The web host adds up the steps it plays (window.kestrawinState().time); an init
// script wraps requestAnimationFrame and reads it after every callback that drew a game
// frame. At the first frame at or past a moment asked for, the canvas is read in the same
// task as the game drew it (its drawing buffer still whole): the picture of that frame,
// not of one some frames later as a page screenshot would be.
// Depends on: browser.mjs (waitFor), a playwright page (install before its first navigation).
import { waitFor } from './browser.mjs';

export async function installClock(page) {
  await page.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    const clock = (window.kestrawinClock = { time: 0, frames: 0, steps: [], pending: null });
    const state = () => (typeof window.kestrawinState === 'function' ? window.kestrawinState() : { frames: 0 });
    window.kestrawinCaptureAt = (time) => new Promise((resolve) => { clock.pending = { time, resolve }; });
    window.requestAnimationFrame = (callback) => request((stamp) => {
      const before = state().frames;
      callback(stamp);
      const after = state();
      if (after.frames === before) return;
      clock.steps.push(after.time - clock.time);  // steps[n - 1]: what frame n played
      clock.time = after.time;
      clock.frames = after.frames;
      const pending = clock.pending;
      if (!pending || clock.time < pending.time - 1 / 60) return;
      clock.pending = null;
      const url = document.getElementById('canvas').toDataURL('image/png');
      pending.resolve({ time: clock.time, png: url.slice(url.indexOf(',') + 1) });
    });
  });
}

// Waits until the game has played `seconds` (to the nearest frame).
export function untilTime(page, seconds, timeout = 60_000) {
  return waitFor(page, `${seconds.toFixed(2)} s of game time`, (t) => window.kestrawinClock.time >= t - 1 / 60,
                 seconds, timeout, 'raf');
}

// Resolves to { time, bytes }: the canvas at the first frame at or past `seconds`.
export async function captureAt(page, seconds, timeout = 60_000) {
  let timer;
  const result = await Promise.race([
    page.evaluate((t) => window.kestrawinCaptureAt(t), seconds),
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`timed out after ${timeout / 1000} s waiting to capture ` +
                                                `${seconds.toFixed(2)} s of game time`)), timeout);
    }),
  ]).finally(() => clearTimeout(timer));
  return { time: result.time, bytes: Buffer.from(result.png, 'base64') };
}
