// frames.mjs: what each animation frame of the page costs. An init script wraps
// requestAnimationFrame so every callback's main-thread time is recorded with the game's
// screen and frame count after it; frames that drew a game frame are the ones whose count
// moved. Depends on: a playwright page (before its first navigation).
export async function recordFrames(page) {
  await page.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    const frames = (window.kestrawinFrameLog = []);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      const end = performance.now();
      let state = null;
      try { state = window.kestrawinState?.(); } catch { /* not started */ }
      if (state && state.frames) frames.push([start, end - start, state.screen, state.frames]);
    });
  });
}

// The game frames drawn on `screen` (from its first frame there, after `settle` ms):
// { count, cpu: [ms of main-thread time each], intervals: [ms between frames] }.
export async function framesOn(page, screen, settle = 0) {
  const log = await page.evaluate(() => window.kestrawinFrameLog);
  const drawn = log.filter((row, i) => i > 0 && row[3] !== log[i - 1][3]);
  const on = drawn.filter((row) => row[2] === screen);
  const first = on.length ? on[0][0] : 0;
  const kept = on.filter((row) => row[0] >= first + settle);
  const cpu = kept.map((row) => row[1]);
  const intervals = kept.slice(1).map((row, i) => row[0] - kept[i][0]);
  return { count: kept.length, cpu, intervals };
}

export const mean = (xs) => xs.reduce((a, b) => a + b, 0) / (xs.length || 1);
export const worst = (xs) => xs.reduce((a, b) => Math.max(a, b), 0);
export function percentile(xs, p) {
  const sorted = [...xs].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] : 0;
}
