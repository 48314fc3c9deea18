// packages.test.mjs: the packages come behind the first screen. Mini-game 1's package is
// held back by the server: tapped on the level map, the mini-game waits there (frames go
// on) and starts once the package is let through. Mini-game 2's package then fails: the
// page shows its retry button, and retry brings the package.
// Depends on: lib/site.mjs, lib/browser.mjs, lib/journey.mjs, node:test.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { requireSite, serveSite } from './lib/site.mjs';
import { launch, phone, recordConsole, waitFor } from './lib/browser.mjs';
import { mainMenuToLevelOne, playToMainMenu, untilScreen } from './lib/journey.mjs';

let site, browser;
let holdSceneOne = true, refuseSceneTwo = true;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

before(async () => {
  requireSite();
  site = await serveSite(undefined, {
    hold: (url) => holdSceneOne && url.startsWith('/pkg/scene1.'),
    refuse: (url) => refuseSceneTwo && url.startsWith('/pkg/scene2.'),
  });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

test('a mini-game waits for its package behind the overlay; a failed one is retried', { timeout: 180_000 }, async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const log = recordConsole(page);
  try {
    await page.goto(`${site.url}index.html`);
    await playToMainMenu(page);
    await mainMenuToLevelOne(page);
    const before = await page.evaluate(() => window.kestrawinState().frames);
    await sleep(3000);
    const waiting = await page.evaluate(() => ({
      state: window.kestrawinState(), progress: window.kestrawinLoader.progress('scene1') }));
    assert.match(waiting.state.screen, /GamePlaySceneSelection$/, 'the map stays while the package is held');
    assert.ok(waiting.state.frames > before + 30, 'frames go on while the mini-game waits');
    assert.ok(waiting.progress < 1);

    holdSceneOne = false;
    await untilScreen(page, 'GamePlaySceneGetUp', 30_000);

    await page.locator('#retry').waitFor({ state: 'visible', timeout: 30_000 });
    assert.equal(await page.evaluate(() => window.kestrawinLoader.progress('scene2')), -1);
    refuseSceneTwo = false;
    await page.tap('#retry');
    await waitFor(page, 'mini-game 2\'s package', () => window.kestrawinLoader.progress('scene2') === 1, null, 30_000);
    assert.equal(await page.locator('#retry').isHidden(), true);
  } catch (err) {
    console.log(log.slice(-30).join('\n'));
    throw err;
  } finally {
    await context.close();
  }
});
