// pictures.mjs: compares two renders of the same moment, the browser's and the native
// host's. Both are averaged down to a grid of cells (which evens out edge smoothing and
// sub-pixel placement between the two rasterisers); a cell differs when one of its channels
// is off by more than a threshold. Depends on: pngjs.
import fs from 'node:fs';
import { PNG } from 'pngjs';

export const readPng = (file) => PNG.sync.read(fs.readFileSync(file));
export const decodePng = (buffer) => PNG.sync.read(buffer);
export const encodePng = (png) => PNG.sync.write(png);

// The image averaged down to width x height cells (RGB, floats), each cell the mean of the
// source pixels it covers.
export function cells(png, width, height) {
  const out = new Float64Array(width * height * 3);
  const count = new Float64Array(width * height);
  for (let y = 0; y < png.height; y++) {
    const cy = Math.min(height - 1, Math.floor((y * height) / png.height));
    for (let x = 0; x < png.width; x++) {
      const cx = Math.min(width - 1, Math.floor((x * width) / png.width));
      const i = (y * png.width + x) * 4;
      const c = cy * width + cx;
      out[c * 3] += png.data[i];
      out[c * 3 + 1] += png.data[i + 1];
      out[c * 3 + 2] += png.data[i + 2];
      count[c] += 1;
    }
  }
  for (let c = 0; c < count.length; c++) for (let k = 0; k < 3; k++) out[c * 3 + k] /= count[c] || 1;
  return out;
}

// { differing: the share of cells off by more than `threshold` in some channel, mean: the
//   mean channel difference over all cells, diff: a PNG showing the differing cells in red }.
export function compare(a, b, { grid = [240, 160], threshold = 32 } = {}) {
  const [w, h] = grid;
  const ca = cells(a, w, h);
  const cb = cells(b, w, h);
  const diff = new PNG({ width: w, height: h });
  let differing = 0;
  let total = 0;
  for (let c = 0; c < w * h; c++) {
    let worst = 0;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(ca[c * 3 + k] - cb[c * 3 + k]);
      total += d;
      worst = Math.max(worst, d);
    }
    const off = worst > threshold;
    if (off) differing++;
    const grey = Math.round((ca[c * 3] + ca[c * 3 + 1] + ca[c * 3 + 2]) / 6);
    diff.data.set(off ? [255, 0, 0, 255] : [grey, grey, grey, 255], c * 4);
  }
  return { differing: differing / (w * h), mean: total / (w * h * 3), diff };
}
