// gl.test.mjs: the release web build asks the GPU nothing that waits on it while it plays.
// In a browser each such question (getError, a shader's or program's status, a
// framebuffer's status, a read of pixels) is a synchronous round trip to the GPU process.
// An init script wraps the WebGL context's methods before the game starts and counts the
// calls made inside animation frames (the game's frames) and outside them (start-up), while
// a finger plays the main menu, the level map and the start of mini-game 1 (the hand-overs
// upload most of their textures).
// Depends on: lib/session.mjs, lib/touch.mjs, lib/clock.mjs, lib/morning.mjs, node:test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteAndBrowser, startOnPhone } from './lib/session.mjs';
import { finger as fingerOn } from './lib/touch.mjs';
import { untilTime } from './lib/clock.mjs';
import { morning, playMorning } from './lib/morning.mjs';

// Questions that wait on the GPU; getError must never be asked in a frame, the others are
// printed (a program's link status is asked once per program, when first drawn).
const waiting = ['getError', 'getShaderParameter', 'getProgramParameter', 'checkFramebufferStatus',
                 'readPixels', 'finish', 'getShaderInfoLog', 'getProgramInfoLog'];

async function countGLCalls(page) {
  await page.addInitScript((names) => {
    const counts = (window.kestrawinGLCalls = { inFrames: {}, outside: {}, frames: 0 });
    let inFrame = 0;
    const proto = WebGLRenderingContext.prototype;
    for (const name of names) {
      const original = proto[name];
      proto[name] = function (...args) {
        const table = inFrame ? counts.inFrames : counts.outside;
        table[name] = (table[name] ?? 0) + 1;
        return original.apply(this, args);
      };
    }
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((stamp) => {
      inFrame += 1;
      counts.frames += 1;
      try { callback(stamp); } finally { inFrame -= 1; }
    });
  }, waiting);
}

const session = siteAndBrowser();

test('no getError in a frame of the menu, the map and mini-game 1', { timeout: 300_000 }, async () => {
  const { context, page, log } = await startOnPhone(session, countGLCalls);
  try {
    const finger = await fingerOn(page);
    const toMiniGame = morning.slice(0, morning.findIndex((row) => row.shot === 'getup_intro') + 1);
    await playMorning(page, finger, toMiniGame, (name, seconds) => untilTime(page, seconds));
    assert.equal(await page.evaluate(() => window.kestrawinState().screen), 'GamePlaySceneGetUp');
    const calls = await page.evaluate(() => window.kestrawinGLCalls);
    console.log(`in ${calls.frames} animation frames: ${JSON.stringify(calls.inFrames)}; ` +
                `outside them (start-up): ${JSON.stringify(calls.outside)}`);
    assert.equal(calls.inFrames.getError ?? 0, 0, 'getError asked in the game\'s frames');
    assert.equal(calls.inFrames.getShaderParameter ?? 0, 0, 'a shader\'s status asked in the game\'s frames');
    assert.equal(calls.inFrames.checkFramebufferStatus ?? 0, 0, 'a framebuffer\'s status asked in a frame');
  } catch (err) {
    err.message += `\npage log:\n${log.slice(-15).join('\n')}`;
    throw err;
  } finally {
    await context.close();
  }
});
