// site.mjs: where the built web edition and the native host are, and a static server for
// the site on an ephemeral localhost port (the page fetches its .wasm and package from it).
// Depends on: node's http, fs and path.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const siteDir = path.resolve(process.env.KESTRAWIN_SITE ?? path.join(repoRoot, 'build-web', 'site'));
export const nativeHost = path.resolve(process.env.KESTRAWIN_NATIVE ??
  path.join(repoRoot, 'build', 'platform', 'desktop', 'kestrawin'));

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm', '.json': 'application/json',
  '.css': 'text/css', '.png': 'image/png', '.mp3': 'audio/mpeg', '.svg': 'image/svg+xml',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

// Fails with one line naming what is missing, before any browser starts.
export function requireSite() {
  const page = path.join(siteDir, 'index.html');
  if (!fs.existsSync(page)) throw new Error(`no web build at ${siteDir} (index.html missing): run make web`);
}

// Serves siteDir until close(); resolves to { url, close }. Paths outside the folder are refused.
export function serveSite(dir = siteDir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    let file = path.resolve(root, '.' + urlPath);
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404, { 'content-type': 'text/plain' }).end('not found'); return; }
      res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream',
                           'cache-control': 'no-store' });
      res.end(body);
    });
  });
  server.keepAliveTimeout = 1000;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`,
                close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }) });
    });
  });
}
