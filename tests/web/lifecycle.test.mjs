// lifecycle.test.mjs: a phone's life-cycle in the page, at the phone's viewport (844 x 390
// CSS pixels, pixel ratio 3). Turned upright, the game draws no frame, its sound is
// suspended and the screen's wake lock is let go; turned back, all three come back. The GL
// context lost and given back in the middle of mini-game 1 (WEBGL_lose_context): the game
// holds under the "one moment" picture, then comes back on the same screen and step, and the
// canvas matches the native render of that moment within the touch test's bound; a context
// that stays lost for 10 s makes the page start afresh at its play button.
// The page's Screen Wake Lock is a stand-in installed before the page loads (headless
// chromium grants none), which records what the page asks of it.
// Depends on: lib/site.mjs, lib/browser.mjs, lib/session.mjs, lib/touch.mjs, lib/clock.mjs, lib/morning.mjs,
//        lib/native.mjs, lib/pictures.mjs, node:test.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { repoRoot } from './lib/site.mjs';
import { phone, waitFor } from './lib/browser.mjs';
import { siteAndBrowser, startOnPhone } from './lib/session.mjs';
import { finger as fingerOn } from './lib/touch.mjs';
import { captureAt, untilTime } from './lib/clock.mjs';
import { morning, nativeScenario, playMorning } from './lib/morning.mjs';
import { runNative } from './lib/native.mjs';
import { compare, decodePng, encodePng, readPng } from './lib/pictures.mjs';

const canvasPixels = [585 * 3, 390 * 3];
const bound = { grid: [240, 160], threshold: 32, share: 0.05 };  // as touch.test.mjs
const shotsDir = path.join(repoRoot, 'build-web', 'browser-shots');

// Mini-game 1 up to the paste on the brush: the context is lost and given back after the
// brush has come in, before the paste is tapped.
const lossAfter = morning.findIndex((row) => row.wait === 1.1 && !row.tap);
const toPaste = morning.slice(0, morning.findIndex((row) => row.shot === 'getup_paste') + 1);

const session = siteAndBrowser(() => {
  fs.mkdirSync(shotsDir, { recursive: true });
  return runNative(nativeScenario(toPaste), { size: canvasPixels });
});
after(() => { if (session.extra) fs.rmSync(session.extra.dir, { recursive: true, force: true }); });

// The page's Screen Wake Lock as a stand-in that counts the locks held.
async function standInWakeLock(page) {
  await page.addInitScript(() => {
    const lock = (window.kestrawinWakeLock = { held: 0, requests: 0, releases: 0 });
    const wakeLock = {
      request: async () => {
        lock.requests += 1;
        lock.held += 1;
        const sentinel = new EventTarget();
        sentinel.release = async () => {
          lock.releases += 1;
          lock.held -= 1;
          sentinel.dispatchEvent(new Event('release'));
        };
        return sentinel;
      },
    };
    Object.defineProperty(Navigator.prototype, 'wakeLock', { get: () => wakeLock, configurable: true });
  });
}

const frames = (page) => page.evaluate(() => window.kestrawinState().frames);
const sound = (page) => page.evaluate(() => window.Module.kwAudio?.ctx?.state ?? 'none');
const wakeLock = (page) => page.evaluate(() => window.kestrawinWakeLock.held);

async function withPage(body) {
  const { context, page, log } = await startOnPhone(session, standInWakeLock);
  try {
    await body(page);
  } catch (err) {
    err.message += `\npage log:\n${log.slice(-15).join('\n')}`;
    throw err;
  } finally {
    await context.close();
  }
}

test('upright, the game draws nothing and is silent; turned back, it goes on', { timeout: 300_000 }, async () => {
  await withPage(async (page) => {
    await untilTime(page, 8.5);  // the main menu, its voice playing
    await waitFor(page, 'the sound running', () => window.Module.kwAudio?.ctx?.state === 'running', null, 10_000);
    assert.equal(await wakeLock(page), 1, 'the wake lock is held while playing');

    await page.setViewportSize({ width: 390, height: 844 });
    await waitFor(page, 'the sound suspended', () => window.Module.kwAudio.ctx.state === 'suspended', null, 10_000);
    const upright = await frames(page);
    await page.waitForTimeout(1500);
    assert.equal(await frames(page), upright, 'no frame is drawn upright');
    assert.equal(await page.locator('#turn').isVisible(), true, 'the turn-your-phone picture shows');
    assert.equal(await wakeLock(page), 0, 'the wake lock is let go upright');

    await page.setViewportSize(phone.viewport);
    await waitFor(page, 'frames again', (n) => window.kestrawinState().frames > n + 10, upright, 10_000);
    assert.equal(await sound(page), 'running', 'the sound goes on');
    assert.equal(await wakeLock(page), 1, 'the wake lock is taken again');
    const first = await page.evaluate((n) => window.kestrawinClock.steps[n], upright);
    assert.ok(Math.abs(first - 1 / 30) < 1e-4,
              `the first frame turned back plays one frame, not the upright time: ${first.toFixed(3)} s`);
  });
});

test('the GL context lost and given back in mini-game 1: the same moment comes back', { timeout: 600_000 },
  async () => {
    await withPage(async (page) => {
      const finger = await fingerOn(page);
      let lost = false;
      await playMorning(page, finger, toPaste, async (name, seconds) => {
        const { bytes, time } = await captureAt(page, seconds);
        const shot = decodePng(bytes);
        const reference = readPng(path.join(session.extra.dir, `${name}.png`));
        const { differing, mean, diff } = compare(shot, reference, bound);
        fs.writeFileSync(path.join(shotsDir, `lifecycle_${name}.browser.png`), bytes);
        fs.writeFileSync(path.join(shotsDir, `lifecycle_${name}.diff.png`), encodePng(diff));
        console.log(`${name}: ${(differing * 100).toFixed(2)} % of cells differ (bound ${bound.share * 100} %), ` +
                    `mean difference ${mean.toFixed(2)} of 255, ${Math.round((time - seconds) * 1000)} ms off`);
        if (lost) {
          assert.ok(differing <= bound.share, `${name} after the context came back: ${(differing * 100).toFixed(2)} % ` +
                    `of cells differ from the native render; see ${shotsDir}`);
        }
      }, async (index) => {
        if (index !== lossAfter) return;
        await page.evaluate(() => {
          const gl = document.getElementById('canvas').getContext('webgl');
          window.kestrawinLoseContext = gl.getExtension('WEBGL_lose_context');
          window.kestrawinLoseContext.loseContext();
        });
        await waitFor(page, 'the game held', () => window.kestrawinLifecycle().contextLost, null, 10_000);
        const held = await page.evaluate(() => window.kestrawinState());
        assert.equal(await page.locator('#moment').isVisible(), true, 'the "one moment" picture shows');
        await page.waitForTimeout(1500);
        const still = await page.evaluate(() => window.kestrawinState());
        assert.equal(still.frames, held.frames, 'no frame while the context is lost');
        assert.equal(still.screen, 'GamePlaySceneGetUp');
        await page.evaluate(() => window.kestrawinLoseContext.restoreContext());
        await waitFor(page, 'frames again', (n) => window.kestrawinState().frames > n + 3, held.frames, 20_000);
        assert.equal(await page.locator('#moment').isVisible(), false, 'the picture is gone');
        assert.equal(await page.evaluate(() => window.kestrawinState().screen), 'GamePlaySceneGetUp',
                     'the same screen after the context came back');
        lost = true;
      });
      assert.ok(lost, 'the context was lost and given back');
    });
  });

test('a GL context that does not come back within 10 s: the page starts afresh', { timeout: 300_000 }, async () => {
  await withPage(async (page) => {
    await untilTime(page, 2);
    const lostAt = Date.now();
    const reloaded = page.waitForEvent('load', { timeout: 60_000 });
    await page.evaluate(() => {
      document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context').loseContext();
    });
    await reloaded;
    const waited = (Date.now() - lostAt) / 1000;
    assert.ok(waited >= 9.5, `the page waited ${waited.toFixed(1)} s for the context, not 10`);
    await page.locator('#play').waitFor({ state: 'visible', timeout: 60_000 });
  });
});
