// offline.test.mjs: the site as an installed app, in a kept profile on a phone held
// sideways. The first visit plays by touch to the main menu and waits until the site says
// it is cached; the site is installable and its manifest's icons load at their sizes. Then,
// with the network off, a reload plays by touch to mini-game 1, never opened online.
// Depends on: lib/site.mjs, lib/browser.mjs, lib/journey.mjs, node:test.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { requireSite, serveSite } from './lib/site.mjs';
import { launchPersistent, phone, recordConsole, waitFor } from './lib/browser.mjs';
import { mainMenuToLevelOne, playToMainMenu, untilScreen } from './lib/journey.mjs';

let site, context, profile;
before(async () => {
  requireSite();
  site = await serveSite();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrawin-profile-'));
  context = await launchPersistent(profile, phone);
});
after(async () => {
  await context?.close();
  await site?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test('installable, cached after the first visit, and played offline', { timeout: 240_000 }, async () => {
  const page = context.pages()[0] ?? await context.newPage();
  const log = recordConsole(page);
  try {
    await page.goto(`${site.url}index.html`);
    await playToMainMenu(page);
    await waitFor(page, 'the site cached', () => window.kestrawinPage.cached === true, null, 120_000);

    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch('kestrawin.webmanifest')).json();
      return Promise.all(manifest.icons.map((icon) => new Promise((done) => {
        const image = new Image();
        image.onload = () => done({ sizes: icon.sizes, loaded: `${image.naturalWidth}x${image.naturalHeight}` });
        image.onerror = () => done({ sizes: icon.sizes, loaded: 'failed' });
        image.src = icon.src;
      })));
    });
    assert.ok(icons.some((i) => i.sizes === '192x192') && icons.some((i) => i.sizes === '512x512'));
    for (const icon of icons) assert.equal(icon.loaded, icon.sizes);

    await context.setOffline(true);
    await page.reload();
    await playToMainMenu(page);
    await mainMenuToLevelOne(page);
    await untilScreen(page, 'GamePlaySceneGetUp', 30_000);
  } catch (err) {
    console.log(log.slice(-30).join('\n'));
    throw err;
  } finally {
    await context.setOffline(false);
  }
});
