// session.mjs: the site served and one browser started for a test file (or suite): hooks
// that start both before its tests and close both after them; a phone page with the game
// started by a finger on its play button.
// Depends on: site.mjs, browser.mjs, clock.mjs, touch.mjs, node:test.
import { before, after } from 'node:test';
import { requireSite, serveSite } from './site.mjs';
import { launch, phone, recordConsole } from './browser.mjs';
import { installClock, untilTime } from './clock.mjs';

// Registers the hooks in the current file or suite; the returned object holds `site` and
// `browser` once the first test runs, and `extra`, the result of `alongside` (a function
// returning a promise, run while they start: a native reference run, say).
export function siteAndBrowser(alongside = async () => undefined) {
  const held = { extra: undefined };
  before(async () => {
    requireSite();
    const started = alongside();
    held.site = await serveSite();
    held.browser = await launch();
    held.extra = await started;
  });
  after(async () => {
    await held.browser?.close();
    await held.site?.close();
  });
  return held;
}

// A finger on the middle of the page's play button, once the game has loaded and shows it;
// resolves once the game has drawn its first frame.
export async function pressPlay(page) {
  const button = page.locator('#play');
  try {
    await button.waitFor({ state: 'visible', timeout: 60_000 });
  } catch {
    throw new Error('the page showed no play button within 60 s');
  }
  const box = await button.boundingBox();
  const cdp = await page.context().newCDPSession(page);
  const middle = [{ x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: middle });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await untilTime(page, 1 / 30, 60_000);
}

// A phone page (the tests' clock installed, and `setup(page)` run, before it loads) with
// the game started by a finger: { context, page, log }.
export async function startOnPhone({ site, browser }, setup = async () => {}) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const log = recordConsole(page);
  await setup(page);
  await installClock(page);
  await page.goto(`${site.url}index.html`, { timeout: 60_000 });
  await pressPlay(page);
  return { context, page, log };
}
