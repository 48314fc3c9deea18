// touch.mjs: a finger on the game's canvas, through the DevTools protocol's touch events
// (the same path as a phone's touchscreen), at design points (960 x 640, origin at the
// lower left, as scenarios name them), and the way a finger takes from the main menu
// through the level map into a mini-game.
// Depends on: browser.mjs (waitFor), a playwright page with touch.
import { waitFor } from './browser.mjs';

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

// From the main menu on: its play, then the map's button `button` (design points) of the
// mini-game `screen`, on the wall clock; resolves once `screen` shows.
export async function intoMiniGame(page, finger, button, screen) {
  await page.waitForTimeout(2500);             // the menu's play button is live 1.5 s in
  await finger.tap([480, 252]);
  await waitFor(page, 'the level map', () => window.kestrawinState().screen === 'GamePlaySceneSelection',
                null, 60_000);
  await page.waitForTimeout(4000);             // the map's buttons are in
  await finger.tap(button);
  await waitFor(page, screen, (s) => window.kestrawinState().screen === s, screen, 60_000);
}
