// session.mjs: what the browser tests share around their pages — the site served and
// chromium started once for a test file (with node:test's before and after), a phone page
// with the game started by a finger on its play button.
// Depends on: site.mjs, browser.mjs, clock.mjs, touch.mjs, node:test.
import { before, after } from 'node:test';
import { requireSite, serveSite } from './site.mjs';
import { launch, phone, recordConsole } from './browser.mjs';
import { installClock, untilTime } from './clock.mjs';

// { site, browser } once the file's before hook has run; `alongside` (a promise-returning
// function) runs while they start, its result in `extra`.
export function siteAndBrowser(alongside = async () => undefined) {
  const session = { site: null, browser: null, extra: undefined };
  before(async () => {
    requireSite();
    const started = alongside();
    session.site = await serveSite();
    session.browser = await launch();
    session.extra = await started;
  });
  after(async () => {
    await session.browser?.close();
    await session.site?.close();
  });
  return session;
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
