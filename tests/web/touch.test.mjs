// touch.test.mjs: the web edition played by touch on a phone held sideways (844 x 390 CSS
// pixels, pixel ratio 3): the play button, then a finger through the main menu, the level
// map and mini-game 1 to its first completed steps, each moment's canvas matched against
// the native host's render of the same moment (the guide's hand at the blanket after a
// pause included); the page's layout; the sound button's
// setting kept across a reload. Browser and native screenshots, and where they differ, are
// written to build-web/browser-shots/.
// Depends on: lib/site.mjs, lib/browser.mjs, lib/session.mjs, lib/touch.mjs, lib/morning.mjs,
//        lib/native.mjs, lib/pictures.mjs, node:test.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { repoRoot } from './lib/site.mjs';
import { waitFor } from './lib/browser.mjs';
import { pressPlay, siteAndBrowser, startOnPhone } from './lib/session.mjs';
import { finger as fingerOn, canvasBox } from './lib/touch.mjs';
import { captureAt, untilTime } from './lib/clock.mjs';
import { morning, nativeScenario, playMorning } from './lib/morning.mjs';
import { runNative } from './lib/native.mjs';
import { PNG } from 'pngjs';
import { compare, decodePng, encodePng, readPng } from './lib/pictures.mjs';

// The canvas: the largest 3:2 rectangle of 844 x 390, at 3 device pixels a CSS pixel.
const canvasCss = { width: 585, height: 390 };
const canvasPixels = [canvasCss.width * 3, canvasCss.height * 3];
// The picture is of the very moment of game time (lib/clock.mjs), but a touch lands a frame
// or two after its moment, so what it starts runs that much behind, and the two software
// rasterisers smooth edges differently: at most 5 % of the 240 x 160 cells may differ by
// more than 32 of 255 (a missed touch or a wrong screen differs in 20 % to 100 %).
const bound = { grid: [240, 160], threshold: 32, share: 0.05 };
const shotsDir = path.join(repoRoot, 'build-web', 'browser-shots');

const session = siteAndBrowser(() => {
  fs.mkdirSync(shotsDir, { recursive: true });
  return runNative(nativeScenario(morning), { size: canvasPixels });
});
after(() => { if (session.extra) fs.rmSync(session.extra.dir, { recursive: true, force: true }); });

// The two pictures cut to the 240 x 160 design points round the blanket, and compared.
function nearBlanket(shot, reference) {
  const cut = (png) => {
    const scale = png.width / 960;
    const [x0, y0, w, h] = [580, 640 - 150, 240, 150].map((v) => Math.round(v * scale));
    const out = new PNG({ width: w, height: h });
    for (let y = 0; y < h; y++) png.data.copy(out.data, y * w * 4, ((y0 + y) * png.width + x0) * 4, ((y0 + y) * png.width + x0 + w) * 4);
    return out;
  };
  return compare(cut(shot), cut(reference), { grid: [60, 40], threshold: bound.threshold });
}

test('a finger plays the menu, the map and mini-game 1 as the native host draws them', { timeout: 600_000 },
  async () => {
    const { context, page, log } = await startOnPhone(session);
    try {
      const box = await canvasBox(page);
      assert.deepEqual({ width: Math.round(box.width), height: Math.round(box.height) }, canvasCss,
                       'the canvas fills the largest 3:2 rectangle of the window');
      assert.ok(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight &&
                                          document.documentElement.scrollWidth <= innerWidth),
                'the page has nothing to scroll');
      const finger = await fingerOn(page);
      const results = [];
      await playMorning(page, finger, morning, async (name, seconds) => {
        const { bytes, time } = await captureAt(page, seconds);
        const shot = decodePng(bytes);
        const late = Math.round((time - seconds) * 1000);
        const reference = readPng(path.join(session.extra.dir, `${name}.png`));
        assert.deepEqual([shot.width, shot.height], [reference.width, reference.height],
                         `${name}: the canvas is drawn at the device's pixel ratio`);
        const { differing, mean, diff } = compare(shot, reference, bound);
        fs.writeFileSync(path.join(shotsDir, `${name}.browser.png`), bytes);
        fs.copyFileSync(path.join(session.extra.dir, `${name}.png`), path.join(shotsDir, `${name}.native.png`));
        fs.writeFileSync(path.join(shotsDir, `${name}.diff.png`), encodePng(diff));
        results.push({ name, differing, mean });
        console.log(`${name}: ${(differing * 100).toFixed(2)} % of cells differ (bound ${bound.share * 100} %), ` +
                    `mean difference ${mean.toFixed(2)} of 255, ${late} ms off`);
      });
      // The guide's hint at the blanket: the canvas near it is the native picture's.
      const near = nearBlanket(readPng(path.join(shotsDir, 'getup_hint.browser.png')),
                               readPng(path.join(session.extra.dir, 'getup_hint.png')));
      results.push({ name: 'getup_hint near the blanket', differing: near.differing });
      console.log(`getup_hint near the blanket: ${(near.differing * 100).toFixed(2)} % of cells differ`);
      for (const { name, differing } of results) {
        assert.ok(differing <= bound.share,
                  `${name}: ${(differing * 100).toFixed(2)} % of cells differ from the native render ` +
                  `(bound ${bound.share * 100} %); see ${shotsDir}`);
      }
    } catch (err) {
      err.message += `\npage log:\n${log.slice(-15).join('\n')}`;
      throw err;
    } finally {
      await context.close();
    }
  });

// The sound button's mute, a setting the game writes: it reaches the page's local storage
// (written behind, flushed when the page is hidden) and is there after a reload. The game's
// start then writes its per-start defaults, sound on, as the native game does at every start.
test('the sound button\'s setting survives a reload', { timeout: 300_000 }, async () => {
  const { context, page, log } = await startOnPhone(session);
  const stored = () => page.evaluate(() => localStorage.getItem('kestrawin.soundState'));
  try {
    await untilTime(page, 8.5);
    assert.equal(await page.evaluate(() => window.kestrawinState().screen), 'MainMenu');
    const finger = await fingerOn(page);
    await finger.tap([50, 524]);
    await untilTime(page, 9.0);
    await page.reload({ timeout: 60_000 });
    assert.equal(await stored(), 'i:0', 'the mute is in local storage after the reload');
    await pressPlay(page);
    await waitFor(page, 'the start-up defaults', () => localStorage.getItem('kestrawin.soundState') === 'i:1',
                  null, 30_000);
  } catch (err) {
    err.message += `\npage log:\n${log.slice(-15).join('\n')}`;
    throw err;
  } finally {
    await context.close();
  }
});
