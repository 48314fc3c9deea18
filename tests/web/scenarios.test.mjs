// scenarios.test.mjs: the project's scenarios run by the scenario runner compiled for the
// web, in headless chromium, each as it runs natively (virtual clock, the runner's log on
// the console, its result in window.kestrawinResult): every file of tests/scenarios/, the
// whole day first and alone in its own browser, then the others side by side; over the
// whole day the GPU process's peak resident memory is printed with its target.
// Depends on: lib/site.mjs (where the scenarios are), lib/session.mjs (the site served and
//        the browser), lib/browser.mjs (the GPU process), node:test.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { repoRoot } from './lib/site.mjs';
import { gpuProcessOf, recordConsole, waitFor, watchMemory } from './lib/browser.mjs';
import { siteAndBrowser } from './lib/session.mjs';

const scenarioDir = path.join(repoRoot, 'tests', 'scenarios');
const names = fs.readdirSync(scenarioDir)
  .filter((f) => f.endsWith('.scn'))
  .map((f) => f.replace(/\.scn$/, ''))
  .sort((a, b) => a.localeCompare(b));

// The screenshots a scenario takes, as it names them.
const shotsOf = (name) => [...fs.readFileSync(path.join(scenarioDir, `${name}.scn`), 'utf8')
  .matchAll(/^\s*screenshot\s+(\S+)\s*$/gm)].map((m) => m[1]);

// A PNG's width and height from its header, or null.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!bytes || bytes.length < 24 || signature.some((b, i) => bytes[i] !== b)) return null;
  const view = Buffer.from(bytes);
  return [view.readUInt32BE(16), view.readUInt32BE(20)];
}

// Chromium's software WebGL draws on several threads: a page for every two cores.
const jobs = Number(process.env.KESTRAWIN_WEB_JOBS) || Math.max(1, Math.floor(os.availableParallelism() / 2));
// The GPU process, over the whole day's page alone, stays within what a small CI machine
// has to spare.
const gpuTargetMB = 400;
// The whole day plays 18,600 frames; a walkthrough at most 5,000.
const limitFor = (name) => (name === 'whole_day' ? 40 : 15) * 60_000;

// Counts the page's WebGL pixel reads (window.kestrawinReads), each a wait for the GPU.
function countReads() {
  window.kestrawinReads = 0;
  const proto = WebGLRenderingContext.prototype;
  const read = proto.readPixels;
  proto.readPixels = function (...args) {
    window.kestrawinReads += 1;
    return read.apply(this, args);
  };
}

// One scenario's page in the browser `held` gives: its result, its runner's line and its
// screenshots; over the whole day, the GPU process's peak.
async function play(held, name) {
  const context = await held.browser.newContext({ viewport: { width: 960, height: 640 } });
  const page = await context.newPage();
  const log = recordConsole(page);
  await page.addInitScript(countReads);
  try {
    await page.goto(`${held.site.url}index.html?script=scenarios/${name}.scn`, { timeout: 60_000 });
    const gpu = name === 'whole_day' ? watchMemory(await gpuProcessOf(held.browser)) : null;
    await waitFor(page, `the end of ${name}.scn`, () => window.kestrawinResult !== undefined,
                  null, limitFor(name));
    if (gpu) {
      const { peak } = gpu.stop();
      console.log(`GPU process resident memory over the whole day, peak ${peak.toFixed(0)} MB ` +
                  `(target <= ${gpuTargetMB} MB): ${peak <= gpuTargetMB ? 'met' : 'MISSED'}`);
    }
    const result = await page.evaluate(() => window.kestrawinResult);
    const tail = log.slice(-12).join('\n');
    assert.equal(result.exitCode, 0, `${name}.scn failed in chromium:\n${tail}`);
    assert.equal(result.passed, true, tail);
    const passed = new RegExp(`${name}\\.scn: passed \\(\\d+ steps, (\\d+) frames\\)`).exec(log.join('\n'));
    assert.ok(passed, `${name}.scn: no "passed" line`);
    const reads = await page.evaluate(() => window.kestrawinReads);
    assert.ok(reads >= Number(passed[1]), `${name}: ${reads} waits for the GPU in ${passed[1]} frames`);
    for (const shot of shotsOf(name)) {
      const bytes = await page.evaluate((file) => {
        const data = window.kestrawinReadFile(file);
        return data && Array.from(data.subarray(0, 24));
      }, `/shots/${shot}`);
      assert.deepEqual(pngSize(bytes), [960, 640], `${name}: screenshot ${shot} is a 960 x 640 PNG in /shots/`);
    }
  } catch (err) {
    if (!err.message.includes('\n')) err.message += `\n${log.slice(-12).join('\n')}`;
    throw err;
  } finally {
    await context.close();
  }
}

// The whole day first, alone in a browser of its own: the GPU process's peak it prints is
// then its own page's, not that of the pages beside it (each costs the GPU process 20 to
// 50 MB more, the first about 100 MB).
describe('the whole day in chromium, alone', () => {
  const held = siteAndBrowser();
  test('whole_day', { timeout: limitFor('whole_day') + 60_000 }, () => play(held, 'whole_day'));
});

describe('scenarios in chromium', { concurrency: jobs }, () => {
  const held = siteAndBrowser();
  for (const name of names.filter((n) => n !== 'whole_day')) {
    test(name, { timeout: limitFor(name) + 60_000 }, () => play(held, name));
  }
});
