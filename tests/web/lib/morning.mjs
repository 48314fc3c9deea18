// morning.mjs: the first minute of play as one table — the main menu, the level map and
// mini-game 1 (waking up) to its first completed steps — played by a finger in the browser
// and, from the same table, written as a scenario for the native host, so both reach the
// same moments. Points are design points; `wait` is game time before the next row.
// Depends on: clock.mjs (the game's clock in the page).
import { untilTime } from './clock.mjs';

const FPS = 30;

const brushHome = [446.85, 192.21];
const mouth = [680, 340];

// One row: wait, then one of tap | rub (press, moves onto the target and beside it) |
// release, then optionally a screenshot `shot` and a screen that must be showing
// (`screen`). `check` lines hold in the native run only (what the browser cannot ask).
export const morning = [
  { wait: 8.5, screen: 'MainMenu', tap: [50, 524],              // the sound button: mute
    check: ['expect setting soundState false'] },
  { wait: 0.6, shot: 'main_menu' },
  { tap: [480, 252] },                                       // play
  { wait: 4.6, screen: 'GamePlaySceneSelection', shot: 'level_map' },
  { tap: [749, 155] },                                       // mini-game 1 on the map
  { wait: 3.6, screen: 'GamePlaySceneGetUp', shot: 'getup_intro',
    check: ['expect sound sounds/getUp/speaking/start.mp3'] },
  { wait: 6.0, shot: 'getup_hint', check: ['expect visible guideHand'] },  // the guide's hand at the blanket
  { tap: [700, 70] },                                        // 1: the blanket
  { wait: 4.4, shot: 'getup_up', check: ['expect sound sounds/completion.mp3',
                                          'expect position btns/button0 66.22 495.5'] },
  { tap: [66.22, 495.5], check: ['expect visible brush'] },   // 2: the brush button
  { wait: 1.0, tap: brushHome },                             // 3: the brush, come in
  { wait: 1.1 },
  { tap: [320, 240] },                                       // 4: the paste
  { wait: 3.8, shot: 'getup_paste', check: ['expect opacity girl/centreBone/faceBone/dirt 160'] },
  { rub: { from: brushHome, to: mouth, moves: 180 },           // 5: brushing, done
    check: ['expect opacity girl/centreBone/faceBone/dirt 0', 'expect sound sounds/completion.mp3'] },
  { release: true },
  { wait: 3.0, shot: 'getup_brushed' },
];

const at = ([x, y]) => `${x} ${y}`;
const rubPoints = ({ to, moves }) =>
  Array.from({ length: moves }, (_, i) => (i === 0 ? to : [to[0] + (i % 2 ? 1 : -1), to[1]]));

// The table as scenario lines for the native host; screenshots are named SHOT.png. The web
// edition has the guide on and keeps photos (the main menu shows its parents' button), so
// the native run does too.
export function nativeScenario(rows) {
  const lines = ['guide on', 'photos on', 'frames 1'];
  for (const row of rows) {
    if (row.wait) lines.push(`wait ${row.wait}`);
    if (row.tap) lines.push(`tap-at ${at(row.tap)}`);
    if (row.rub) {
      lines.push(`press-at ${at(row.rub.from)}`);
      for (const point of rubPoints(row.rub)) lines.push(`move-at ${at(point)}`);
    }
    if (row.release) lines.push('release');
    if (row.screen) lines.push(`expect scene ${row.screen}`);
    for (const line of row.check ?? []) lines.push(line);
    if (row.shot) lines.push(`screenshot ${row.shot}.png`);
  }
  return lines;
}

// Plays the table in the page with `finger`. At each screenshot row, shoot(name, seconds)
// takes the picture at that moment of game time, the one the native run's screenshot
// shows (for a row without a touch this is also its wait). Each row waits for its moment
// counted from the game's start (the native run's frames, 1/30 s each), so the finger
// keeps the native run's timing. afterRow(index), when given, runs once each row is played.
export async function playMorning(page, finger, rows, shoot, afterRow = async () => {}) {
  let frame = 1;
  for (const [index, row] of rows.entries()) {
    if (row.wait) frame += Math.round(row.wait * FPS);
    const target = frame / FPS;
    const acts = row.tap || row.rub || row.release;
    if (row.shot && !acts) await shoot(row.shot, target);
    else if (row.wait) await untilTime(page, target);
    if (row.tap) await finger.tap(row.tap);
    if (row.rub) {
      await finger.press(row.rub.from);
      await finger.moves(rubPoints(row.rub));
    }
    if (row.release) await finger.release();
    if (row.screen) {
      const screen = await page.evaluate(() => window.kestrawinState().screen);
      if (!String(screen).endsWith(row.screen)) {
        throw new Error(`at ${target.toFixed(2)} s: expected screen ${row.screen}, found ${screen}`);
      }
    }
    if (row.shot && acts) await shoot(row.shot, target);
    await afterRow(index);
  }
}
