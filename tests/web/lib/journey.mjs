// journey.mjs: the few touches that take a child from the play button to a mini-game, for
// the tests that follow the site rather than the pictures: play, the main menu's PLAY, the
// level map, mini-game 1's button; waits for screens through the test site's
// kestrawinState().
// Depends on: browser.mjs (waitFor), touch.mjs (finger).
import { waitFor } from './browser.mjs';
import { finger } from './touch.mjs';

export const mainMenuPlay = [480, 252];
export const levelOne = [749, 155];

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function untilScreen(page, screen, timeout = 60_000) {
  await waitFor(page, `the screen ${screen}`, (name) => window.kestrawinState().screen.endsWith(name),
                screen, timeout);
}

// A finger on the page's play button once it shows; resolves when the main menu is up.
export async function playToMainMenu(page) {
  await page.locator('#play').waitFor({ state: 'visible', timeout: 60_000 });
  const box = await page.locator('#play').boundingBox();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart', touchPoints: [{ x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await untilScreen(page, 'MainMenu');
  await sleep(1500);  // the menu's buttons come in
}

// From the main menu to the level map, then a finger on mini-game 1 once the map takes
// touches (the exit menu holds them for its first 3 s).
export async function mainMenuToLevelOne(page) {
  const touch = await finger(page);
  await touch.tap(mainMenuPlay);
  await untilScreen(page, 'GamePlaySceneSelection');
  await sleep(3500);
  await touch.tap(levelOne);
}
