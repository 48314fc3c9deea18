// links.test.mjs: links out of the web edition, on a phone held sideways by touch. With the
// maker's page set (the page global window.kestrawinMakerPage, which the test build reads as
// its "makerPage" setting), "more games" asks for the parents' gate and, once a grown-up has
// held it for 3 s, opens that page in a new tab (the store address it stands for has nowhere
// to go in a browser). Without a page, "more games" is not there: a finger on its place
// brings up no gate.
// Depends on: lib/session.mjs, lib/browser.mjs, lib/touch.mjs, lib/clock.mjs, lib/pictures.mjs,
//        node:test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { phone, recordConsole, waitFor } from './lib/browser.mjs';
import { pressPlay, siteAndBrowser } from './lib/session.mjs';
import { finger as fingerOn } from './lib/touch.mjs';
import { installClock, captureAt, untilTime } from './lib/clock.mjs';
import { decodePng } from './lib/pictures.mjs';

// Design points: more games, the gate's hold button, a spot on the gate's board.
const at = { moreGames: [480, 75], hold: [480, 290], board: [220, 320] };

const world = siteAndBrowser();

// A phone page at the main menu, the maker's page set to `makerPage` (none: "").
async function mainMenu(makerPage) {
  const context = await world.browser.newContext(phone);
  const page = await context.newPage();
  const log = recordConsole(page);
  if (makerPage) await page.addInitScript((address) => { window.kestrawinMakerPage = address; }, makerPage);
  await installClock(page);
  await page.goto(`${world.site.url}index.html`, { timeout: 60_000 });
  await pressPlay(page);
  await waitFor(page, 'the main menu', () => window.kestrawinState().screen === 'MainMenu', undefined, 60_000);
  await later(page, 2.5);
  return { context, page, log, finger: await fingerOn(page) };
}

async function later(page, seconds) {
  await untilTime(page, (await page.evaluate(() => window.kestrawinClock.time)) + seconds);
}

// Whether the gate's pale board covers the spot (the menu there is curtain and cashier).
async function gateShown(page) {
  const { bytes } = await captureAt(page, (await page.evaluate(() => window.kestrawinClock.time)) + 0.1);
  const png = decodePng(bytes);
  const [x, y] = at.board;
  const i = (Math.round(((640 - y) / 640) * (png.height - 1)) * png.width + Math.round((x / 960) * (png.width - 1))) * 4;
  return png.data[i] > 220 && png.data[i + 1] > 220 && png.data[i + 2] > 200;
}

test('"more games" passes the gate and opens the maker\'s page in a new tab', { timeout: 180_000 }, async () => {
  const makerPage = `${world.site.url}maker/?from=kestrawin`;
  const { context, page, log, finger } = await mainMenu(makerPage);
  try {
    assert.equal(await gateShown(page), false);
    await finger.tap(at.moreGames);
    await later(page, 0.3);
    assert.equal(await gateShown(page), true, 'the gate comes first');
    assert.equal(context.pages().length, 1, 'nothing opens before the gate is passed');
    const opened = context.waitForEvent('page', { timeout: 15_000 });
    await finger.press(at.hold);
    await later(page, 3.3);
    await finger.release();
    const tab = await opened;
    await tab.waitForLoadState('domcontentloaded').catch(() => {});
    assert.equal(tab.url(), makerPage);
    assert.ok(log.some((l) => l.includes(`store address market://search?q=pub:Quillfen: the maker's page ${makerPage} opens instead`)),
              'the store address is logged with the page it leads to');
    assert.equal(await page.evaluate(() => window.kestrawinState().screen), 'MainMenu');
  } catch (err) {
    console.log(log.slice(-30).join('\n'));
    throw err;
  } finally {
    await context.close();
  }
});

test('without a maker\'s page "more games" is not shown: no gate, nothing opens', { timeout: 180_000 }, async () => {
  const { context, page, log, finger } = await mainMenu('');
  try {
    await finger.tap(at.moreGames);
    await later(page, 0.5);
    assert.equal(await gateShown(page), false);
    assert.equal(context.pages().length, 1);
    assert.ok(!log.some((l) => l.includes("parents' gate")), log.filter((l) => l.includes('gate')).join('\n'));
  } catch (err) {
    console.log(log.slice(-30).join('\n'));
    throw err;
  } finally {
    await context.close();
  }
});
