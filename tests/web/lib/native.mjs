// native.mjs: the desktop host run headless on a scenario written by a test, for the
// native render of the moments a browser test also reaches, and its timings.
// Depends on: site.mjs (where the host is), node's child_process, fs, os.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { nativeHost } from './site.mjs';

// Runs `lines` as a scenario at `size` ([w, h]), ads answered as the web host answers them
// (a host with no ads); resolves to { dir, output } where dir holds
// the screenshots. Fails with the runner's own failure line.
export function runNative(lines, { size = [960, 640], ads = 'empty', timeout = 300_000 } = {}) {
  if (!fs.existsSync(nativeHost)) throw new Error(`no native host at ${nativeHost}: run make build`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrawin-native-'));
  const script = path.join(dir, 'reference.scn');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const args = ['--script', script, '--shots', dir, '--size', `${size[0]}x${size[1]}`, '--log', 'warn', '--ads', ads];
  return new Promise((resolve, reject) => {
    execFile(nativeHost, args, { timeout, maxBuffer: 16 << 20 }, (err, stdout, stderr) => {
      const output = stdout + stderr;
      if (err) {
        const why = output.split('\n').filter((l) => l.trim()).pop() ?? err.message;
        reject(new Error(`native reference run failed: ${why}`));
      } else {
        resolve({ dir, output });
      }
    });
  });
}
