// world.mjs: what a browser test file runs in — the built site served and chromium started
// before its tests (or those of the suite it is called in), both closed after them.
// Depends on: node:test (before, after), site.mjs, browser.mjs.
import { before, after } from 'node:test';
import { requireSite, serveSite } from './site.mjs';
import { launch } from './browser.mjs';

// Resolves its fields in `before`: { site: { url, close }, browser }.
export function siteAndBrowser() {
  const world = { site: null, browser: null };
  before(async () => {
    requireSite();
    world.site = await serveSite();
    world.browser = await launch();
  });
  after(async () => {
    await world.browser?.close();
    await world.site?.close();
  });
  return world;
}
