// touch.mjs: a finger on the game's canvas, through the DevTools protocol's touch events
// (the same path as a phone's touchscreen), at design points (960 x 640, origin at the
// lower left, as scenarios name them).
// Also the page's own play button pressed by a finger.
// Depends on: a playwright page with touch, clock.mjs (untilTime).
import { untilTime } from './clock.mjs';

export async function canvasBox(page) {
  const box = await page.locator('#canvas').boundingBox({ timeout: 10_000 });
  if (!box || box.width === 0) throw new Error('the page shows no canvas');
  return box;
}

export async function finger(page) {
  const cdp = await page.context().newCDPSession(page);
  const box = await canvasBox(page);
  const toPage = ([x, y]) => ({ x: box.x + (x / 960) * box.width, y: box.y + ((640 - y) / 640) * box.height });
  const send = (type, point) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ ...toPage(point), id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
  let last = null;
  return {
    async press(point) { last = point; await send('touchStart', point); },
    async move(point) { last = point; await send('touchMove', point); },
    // Moves sent at once, in order, as a quick finger makes them.
    async moves(points) {
      if (!points.length) return;
      last = points[points.length - 1];
      await Promise.all(points.map((point) => send('touchMove', point)));
    },
    async release() { await send('touchEnd', last); },
    async tap(point) { await this.press(point); await this.release(); },
  };
}

// A finger on the middle of the page's play button, once the game has loaded and shows it;
// resolves once the game has drawn its first frame (clock.mjs installed).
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
