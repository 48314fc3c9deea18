// store.test.mjs: the page's local storage read whatever its text. Items under "kestrawin."
// whose key or value holds a NUL or a lone surrogate (at the start, in the middle, at the
// end) are each dropped alone, with one line, and removed; they hide no other item: every
// witness (a value too long, which the store logs and removes when it reads it) is read,
// wherever the browser lists it. 4-byte characters are counted as the four UTF-8 bytes
// they are: a value of them just within the bound is kept, one just over it is not. And
// ?script= takes only scenarios/NAME.scn of the package.
// Depends on: lib/session.mjs, lib/browser.mjs, node:test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { recordConsole, waitFor } from './lib/browser.mjs';
import { siteAndBrowser } from './lib/session.mjs';

const prefix = 'kestrawin.';
const maxValueBytes = 64 * 1024;
const emoji = '\u{1F600}';   // four bytes in UTF-8, two UTF-16 units

// Each odd text at the start, the middle and the end of a key or of a value.
const odd = { NUL: '\0', 'lone high surrogate': '\ud800', 'lone low surrogate': '\udc00' };
const badItems = [];
for (const [what, unit] of Object.entries(odd)) {
  for (const [where, place] of [['start', (s) => unit + s], ['middle', (s) => s.slice(0, 2) + unit + s.slice(2)],
                                 ['end', (s) => s + unit]]) {
    badItems.push({ why: `${what} at the ${where} of a key`, key: prefix + place(`k${where}`), value: 'i:1' });
    badItems.push({ why: `${what} at the ${where} of a value`, key: `${prefix}v-${what}-${where}`,
                    value: place('s:text') });
  }
}
const tooLong = 's:' + 'w'.repeat(maxValueBytes + 1);
const witnesses = ['0-first', 'm-middle', 'zz-last', `${emoji}-four-bytes`].map((k) => prefix + k);
const withinBound = { key: `${prefix}${emoji}kept`, value: 's:' + emoji.repeat(maxValueBytes / 4) };
const overBound = { key: `${prefix}${emoji}over`, value: 's:' + emoji.repeat(maxValueBytes / 4 + 1) };

const held = siteAndBrowser();

test('every item is read whatever its text; odd ones are dropped alone', { timeout: 180_000 }, async () => {
  const context = await held.browser.newContext({ viewport: { width: 960, height: 640 } });
  const page = await context.newPage();
  const log = recordConsole(page);
  try {
    await page.goto(`${held.site.url}index.html`, { timeout: 60_000 });
    await page.evaluate((items) => { for (const [k, v] of items) localStorage.setItem(k, v); },
      [...badItems.map((i) => [i.key, i.value]), ...witnesses.map((k) => [k, tooLong]),
       [withinBound.key, withinBound.value], [overBound.key, overBound.value]]);
    await page.locator('#play').click({ timeout: 60_000 });
    await waitFor(page, 'the first frame', () => window.kestrawinState().frames > 0, null, 60_000);
    const left = await page.evaluate(() => Object.keys(localStorage));
    const text = log.join('\n');

    const dropped = log.filter((l) => l.includes('holds a NUL or a lone surrogate'));
    assert.equal(dropped.length, badItems.length, `one line per odd item:\n${dropped.join('\n')}`);
    for (const item of badItems) {
      assert.ok(dropped.some((l) => l.includes(JSON.stringify(item.key))), `a line for ${item.why}`);
      assert.ok(!left.includes(item.key), `${item.why}: removed`);
    }
    for (const key of [...witnesses, overBound.key]) {
      assert.match(text, new RegExp(`"${key.slice(prefix.length)}" is longer than a value may be`), `${key} was read`);
      await waitFor(page, `${key} removed`, (k) => localStorage.getItem(k) === null, key, 10_000);
    }
    assert.ok(!text.includes(withinBound.key.slice(prefix.length)), 'a value of 4-byte characters within the bound');
    assert.equal(await page.evaluate((k) => localStorage.getItem(k), withinBound.key), withinBound.value);
    assert.ok(!text.includes('cut short'));
  } catch (err) {
    err.message += `\n${log.slice(-10).join('\n')}`;
    throw err;
  } finally {
    await context.close();
  }
});

test('?script= takes only a scenario of the package', { timeout: 120_000 }, async () => {
  for (const path of ['/dev/urandom', '/dev/tty', 'scenarios/../assets/x.scn', '/scenarios/smoke.scn']) {
    const context = await held.browser.newContext();
    const page = await context.newPage();
    const log = recordConsole(page);
    try {
      await page.goto(`${held.site.url}index.html?script=${encodeURIComponent(path)}`, { timeout: 60_000 });
      await waitFor(page, `the end of ${path}`, () => window.kestrawinResult !== undefined, null, 30_000);
      assert.equal((await page.evaluate(() => window.kestrawinResult)).exitCode, 2, path);
      assert.ok(log.some((l) => l === `${path}: not a scenario of the package; ?script= takes scenarios/NAME.scn`),
                log.join('\n'));
    } finally {
      await context.close();
    }
  }
});
