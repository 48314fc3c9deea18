// photos.test.mjs: the photos kept for a parent in the web edition, on a phone held
// sideways (844 x 390 at 3) by touch: a photo taken in the spa leaves nothing of the page
// over the canvas (the home button above all, also in a 640 x 360 window), is kept in IndexedDB across a reload and is
// in the parents' album behind the gate, where a parent saves it (a download), shares it
// (the browser's share sheet, stubbed: headless chromium offers none) and deletes it.
// Depends on: lib/session.mjs, lib/browser.mjs, lib/touch.mjs, lib/clock.mjs, lib/pictures.mjs,
//        node:test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { phone, recordConsole, waitFor } from './lib/browser.mjs';
import { pressPlay, siteAndBrowser } from './lib/session.mjs';
import { finger as fingerOn } from './lib/touch.mjs';
import { installClock, captureAt, untilTime } from './lib/clock.mjs';
import { decodePng } from './lib/pictures.mjs';

// Design points (960 x 640, origin at the lower left).
const at = {
  play: [480, 252], spa: [409, 197], camera: [60, 360], spaHome: [895, 582],
  parents: [910, 524], hold: [480, 290],
  // The album's row with save, share and delete offered, and its cross.
  save: [290, 79], share: [480, 79], remove: [670, 79], close: [840, 579],
};

const world = siteAndBrowser();

// The share sheet a phone would show, recorded: what was handed to it.
function stubShare() {
  window.kestrawinShared = [];
  navigator.canShare = (data) => !!(data && data.files && data.files.length);
  navigator.share = async (data) => {
    for (const file of data.files) window.kestrawinShared.push({ name: file.name, type: file.type, size: file.size });
  };
}

const screenIs = (page, name) => waitFor(page, `the screen ${name}`, (n) => window.kestrawinState().screen === n,
                                         name, 60_000);

async function clockNow(page) { return page.evaluate(() => window.kestrawinClock.time); }
async function waitGame(page, seconds) { await untilTime(page, (await clockNow(page)) + seconds); }

// What lies on top at each of a grid of points over the canvas, and at the named points.
async function topmostOverCanvas(page, points) {
  return page.evaluate((named) => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    const spots = [];
    for (let i = 0; i <= 8; ++i) for (let j = 0; j <= 4; ++j)
      spots.push([r.left + 1 + (i / 8) * (r.width - 2), r.top + 1 + (j / 4) * (r.height - 2)]);
    for (const [x, y] of named) spots.push([r.left + (x / 960) * r.width, r.top + ((640 - y) / 640) * r.height]);
    return spots.map(([x, y]) => {
      const e = document.elementFromPoint(x, y);
      return e === canvas ? 'canvas' : `${e ? e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') : 'nothing'} at ${Math.round(x)},${Math.round(y)}`;
    }).filter((what) => what !== 'canvas');
  }, points);
}

// The photos in the browser's store, by name.
const storedNames = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('kestrawin');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const all = open.result.transaction('photos').objectStore('photos').getAll();
    all.onsuccess = () => resolve(all.result.map((r) => ({ name: r.name, bytes: r.bytes.byteLength })));
    all.onerror = () => reject(all.error);
  };
}));

// The canvas's colour on a button of the album's row, under its label, at the next frame.
async function colourAt(page, [x, y0]) {
  const y = y0 - 24;
  const { bytes } = await captureAt(page, (await clockNow(page)) + 0.1);
  const png = decodePng(bytes);
  const px = Math.round((x / 960) * (png.width - 1)), py = Math.round(((640 - y) / 640) * (png.height - 1));
  const i = (py * png.width + px) * 4;
  return { r: png.data[i], g: png.data[i + 1], b: png.data[i + 2] };
}
const isRed = (c) => c.r > 170 && c.g < 120 && c.b < 120;
const isGreen = (c) => c.g > 130 && c.g > c.r + 40 && c.g > c.b + 20;

// `play` on a phone page (its context closed afterwards), `install` run before the page's
// scripts and the game's clock counted; the page's last lines printed when it fails.
async function onPhone({ install, options = {} }, play) {
  const context = await world.browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  const log = recordConsole(page);
  if (install) await page.addInitScript(install);
  await installClock(page);
  try {
    await play(page);
  } catch (err) {
    console.log(log.slice(-40).join('\n'));
    throw err;
  } finally {
    await context.close();
  }
}

// The page opened and started, a finger through the menu and the map to the spa, and a
// photo taken there with the camera; resolves to the finger.
async function photoInTheSpa(page) {
  await page.goto(`${world.site.url}index.html`, { timeout: 60_000 });
  await pressPlay(page);
  const finger = await fingerOn(page);
  await screenIs(page, 'MainMenu');
  await waitGame(page, 2.5);
  await finger.tap(at.play);
  await screenIs(page, 'GamePlaySceneSelection');
  await waitGame(page, 3.5);
  await finger.tap(at.spa);
  await screenIs(page, 'GamePlaySceneSpa');
  await waitGame(page, 8.0);
  await finger.tap(at.camera);
  return finger;
}

// Through the parents' gate (held 3 s) to the album.
async function openAlbum(page, finger) {
  await finger.tap(at.parents);
  await waitGame(page, 0.3);
  await finger.press(at.hold);
  await waitGame(page, 3.3);
  await finger.release();
  await waitGame(page, 0.3);
}

test('a photo is kept across a reload and is in the parents\' album, where it is saved, shared and deleted',
  { timeout: 300_000 }, () => onPhone({ install: stubShare, options: { acceptDownloads: true } }, async (page) => {
    let finger = await photoInTheSpa(page);
    await waitFor(page, 'the photo kept in the browser', () => window.kestrawinPage.logLines.some(
      (l) => l.startsWith('kestrawin: photo kept in the browser: ')), undefined, 30_000);
    // Nothing of the page over the canvas: not over home, not anywhere; nor in a window
    // whose canvas reaches the top right corner (640 x 360, where the page's old photo
    // link lay over half of home).
    assert.deepEqual(await topmostOverCanvas(page, [at.spaHome]), []);
    await page.setViewportSize({ width: 640, height: 360 });
    await waitGame(page, 0.5);
    assert.deepEqual(await topmostOverCanvas(page, [at.spaHome]), []);
    await page.setViewportSize(phone.viewport);
    await waitGame(page, 2.5);
    assert.deepEqual(await topmostOverCanvas(page, [at.spaHome]), []);
    const kept = await storedNames(page);
    assert.equal(kept.length, 1);
    assert.match(kept[0].name, /^\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}\.png$/);
    assert.ok(kept[0].bytes > 1000, `a whole PNG is stored: ${kept[0].bytes} bytes`);

    await page.reload({ timeout: 60_000 });
    await pressPlay(page);
    finger = await fingerOn(page);
    await screenIs(page, 'MainMenu');
    await waitGame(page, 2.5);
    assert.deepEqual(await storedNames(page), kept);
    assert.deepEqual(await page.evaluate(() => window.kestrawinPhotos.names()), [kept[0].name]);
    await openAlbum(page, finger);
    assert.ok(isRed(await colourAt(page, at.remove)), 'the album shows a photo: its delete button is there');
    assert.ok(isGreen(await colourAt(page, at.save)), 'and its save button');

    const download = page.waitForEvent('download', { timeout: 10_000 });
    await finger.tap(at.save);
    assert.equal((await download).suggestedFilename(), `kestrawin-${kept[0].name}`);
    await finger.tap(at.share);
    await waitFor(page, 'the photo shared', () => window.kestrawinShared.length > 0, undefined, 10_000);
    assert.deepEqual(await page.evaluate(() => window.kestrawinShared),
                     [{ name: `kestrawin-${kept[0].name}`, type: 'image/png', size: kept[0].bytes }]);
    assert.deepEqual(await topmostOverCanvas(page, []), []);

    await finger.tap(at.remove);
    await waitFor(page, 'the photo gone from the store', () => new Promise((resolve) => {
      const open = indexedDB.open('kestrawin');
      open.onsuccess = () => {
        const n = open.result.transaction('photos').objectStore('photos').count();
        n.onsuccess = () => resolve(n.result === 0);
      };
    }), undefined, 10_000);
    assert.ok(!isRed(await colourAt(page, at.remove)), 'an empty album shows no delete button');
    await finger.tap(at.close);
    await waitGame(page, 0.5);
    assert.equal((await page.evaluate(() => window.kestrawinState())).screen, 'MainMenu');
  }));

// Storage refused (as a browser may in a private window) or full: one line each, and the
// game plays on with the photo in the album for the visit.
const storageFaults = [
  {
    name: 'refused',
    install: () => {
      const refuse = () => {
        const request = { result: undefined, error: new DOMException('refused', 'SecurityError') };
        setTimeout(() => request.onerror && request.onerror(), 0);
        return request;
      };
      Object.defineProperty(window, 'indexedDB', { value: { open: refuse } });
    },
    lines: ["kestrawin: photos are kept for this visit only: the browser's storage is refused (SecurityError)"],
  },
  {
    name: 'full',
    install: () => {
      IDBObjectStore.prototype.put = () => { throw new DOMException('full', 'QuotaExceededError'); };
    },
    lines: [/^kestrawin: photo \S+\.png not kept in the browser's storage \(QuotaExceededError\); the game plays on$/],
  },
];
for (const fault of storageFaults) {
  test(`storage ${fault.name}: one log line, and the photo stays for the visit`, { timeout: 300_000 },
    () => onPhone({ install: fault.install }, async (page) => {
      await photoInTheSpa(page);
      await waitFor(page, 'the photo in the album', () => window.kestrawinPhotos.names().length === 1, undefined, 30_000);
      await waitGame(page, 2.0);
      const storage = (await page.evaluate(() => window.kestrawinPage.logLines)).filter((l) => /storage/.test(l));
      assert.equal(storage.length, fault.lines.length, storage.join('\n'));
      fault.lines.forEach((expected, i) => (typeof expected === 'string' ? assert.equal(storage[i], expected)
                                                                          : assert.match(storage[i], expected)));
      assert.equal((await page.evaluate(() => window.kestrawinState())).screen, 'GamePlaySceneSpa');
    }));
}
