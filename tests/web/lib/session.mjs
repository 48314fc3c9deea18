// session.mjs: the site served and one browser started for a test file (or suite): hooks
// that start both before its tests and close both after them.
// Depends on: site.mjs, browser.mjs, node:test.
import { before, after } from 'node:test';
import { requireSite, serveSite } from './site.mjs';
import { launch } from './browser.mjs';

// Registers the hooks in the current file or suite; the returned object holds `site` and
// `browser` once the first test runs.
export function siteAndBrowser() {
  const held = {};
  before(async () => {
    requireSite();
    held.site = await serveSite();
    held.browser = await launch();
  });
  after(async () => {
    await held.browser?.close();
    await held.site?.close();
  });
  return held;
}
