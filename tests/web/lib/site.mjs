// site.mjs: where the built web edition (the test site; the public one beside it) and the
// native host are, and a static server for a site on an ephemeral localhost port that
// serves the precompressed FILE.gz where the browser takes gzip and the cache headers
// docs/web.md asks of a host (packages immutable, the rest revalidated), as a static host does.
// Depends on: node's http, fs and path.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const siteDir = path.resolve(process.env.KESTRAWIN_SITE ?? path.join(repoRoot, 'build-web', 'test-site'));
export const publicSiteDir = path.resolve(process.env.KESTRAWIN_PUBLIC_SITE ?? path.join(repoRoot, 'build-web', 'site'));
export const nativeHost = path.resolve(process.env.KESTRAWIN_NATIVE ??
  path.join(repoRoot, 'build', 'platform', 'desktop', 'kestrawin'));

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm', '.json': 'application/json',
  '.css': 'text/css', '.png': 'image/png', '.mp3': 'audio/mpeg', '.svg': 'image/svg+xml',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json', '.pack': 'application/octet-stream',
};

// Fails with one line naming what is missing, before any browser starts.
export function requireSite() {
  const page = path.join(siteDir, 'index.html');
  if (!fs.existsSync(page)) throw new Error(`no web build at ${siteDir} (index.html missing): run make web`);
}

// Serves dir until close(); resolves to { url, close }. Paths outside the folder are refused.
// refuse(urlPath) true answers that request 503 (a failed download, for a test); hold(urlPath)
// true keeps the request waiting until it turns false.
export function serveSite(dir = siteDir, { refuse = () => false, hold = () => false } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer(async (req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    let file = path.resolve(root, '.' + urlPath);
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    while (hold(urlPath)) await new Promise((done) => setTimeout(done, 50));
    if (refuse(urlPath)) { res.writeHead(503, { 'content-type': 'text/plain' }).end('refused'); return; }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] ?? '') && fs.existsSync(file + '.gz');
    fs.readFile(gzip ? file + '.gz' : file, (err, body) => {
      if (err) { res.writeHead(404, { 'content-type': 'text/plain' }).end('not found'); return; }
      res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream',
                           'cache-control': urlPath.startsWith('/pkg/') ? 'public, max-age=31536000, immutable' : 'no-cache',
                           ...(gzip ? { 'content-encoding': 'gzip' } : {}) });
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
