// Serves the browser build's page from a folder on 127.0.0.1, with nothing beyond Node itself: what
// scripts/web.sh runs after a build, and the browser tests' server.
//   node app/web/serve.mjs [--root] SITE_DIR [--port PORT] [--scenarios DIR]
// PORT 0 (the default) takes any free port. The first line printed is the page's address,
// http://127.0.0.1:PORT/drevmark.html. --scenarios serves DIR under /scenarios/ beside the site.
// Every answer is revalidated (a rebuilt page is never read from the browser's cache), text and wasm go
// gzipped to a client that takes it, and no path reaches outside the folders served, through ".." or a link.
import fs from 'node:fs';
import fsp from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

const gzip = promisify(zlib.gzip);

const types = new Map([
  ['.html', 'text/html; charset=utf-8'],
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.css', 'text/css; charset=utf-8'],
  ['.json', 'application/json'],
  ['.map', 'application/json'],
  ['.wasm', 'application/wasm'],
  ['.data', 'application/octet-stream'],
  ['.txt', 'text/plain; charset=utf-8'],
  ['.scen', 'text/plain; charset=utf-8'],
  ['.promo', 'text/plain; charset=utf-8'],
  ['.xml', 'application/xml'],
  ['.svg', 'image/svg+xml'],
  ['.png', 'image/png'],
  ['.jpg', 'image/jpeg'],
  ['.ico', 'image/x-icon'],
  ['.ttf', 'font/ttf'],
  ['.wav', 'audio/wav'],
]);
// Pictures and sounds are compressed already; the rest shrinks, the wasm and the packed data most.
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.map', '.wasm', '.data', '.txt', '.scen',
  '.promo', '.xml', '.svg', '.ttf', '.wav']);
const smallest = 1024;  // below this a gzip header costs more than it saves
const cacheBytes = 256 << 20;  // what the compressed copies may hold in memory at once

export const usage = 'usage: node app/web/serve.mjs [--root] SITE_DIR [--port PORT] [--scenarios DIR]';

// The options of a command line, or a message saying what is wrong with it.
export function parseArgs(argv) {
  const options = { root: undefined, port: 0, scenarios: undefined };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} takes a value`);
      return argv[++i];
    };
    if (arg === '--root') options.root = value();
    else if (arg === '--scenarios') options.scenarios = value();
    else if (arg === '--port') {
      const text = value();
      const port = Number(text);
      if (!/^\d+$/.test(text) || port > 65535) throw new Error(`--port takes a number from 0 to 65535, not '${text}'`);
      options.port = port;
    } else if (arg.startsWith('--')) throw new Error(`unknown option ${arg}`);
    else if (options.root === undefined) options.root = arg;
    else throw new Error(`one folder to serve, not '${options.root}' and '${arg}'`);
  }
  if (options.root === undefined) throw new Error('no folder to serve');
  return options;
}

// Where a request's path leads: { file } inside one of the mounts, or { status } when it leads nowhere.
// The mounts are { prefix, dir } with real folders, the longest prefix first; a prefix ends in '/'.
export async function resolvePath(mounts, pathname) {
  let decoded;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    return { status: 400 };
  }
  if (decoded.includes('\0') || !decoded.startsWith('/')) return { status: 400 };
  const mount = mounts.find(m => decoded.startsWith(m.prefix) || decoded === m.prefix.slice(0, -1));
  if (!mount) return { status: 404 };
  const rest = decoded.slice(mount.prefix.length);
  if (rest.split('/').includes('..')) return { status: 403 };
  let file = path.join(mount.dir, rest);
  let real;
  try {
    real = await fsp.realpath(file);
  } catch {
    return { status: 404 };
  }
  if (!inside(mount.dir, real)) return { status: 403 };
  let stat = await fsp.stat(real);
  if (stat.isDirectory()) {
    file = path.join(real, 'index.html');
    try {
      stat = await fsp.stat(file);
    } catch {
      return { status: 404 };
    }
    real = file;
  }
  if (!stat.isFile()) return { status: 404 };
  return { file: real, stat };
}

function inside(dir, file) {
  const relative = path.relative(dir, file);
  return relative === '' || (!relative.startsWith('..') && !path.isAbsolute(relative));
}

// Compressed copies of the files last asked for, each under its size and time so that a rebuilt file is
// compressed again; the oldest go when they would hold more than cacheBytes.
class GzipCache {
  #entries = new Map();
  #bytes = 0;

  async get(file, stat) {
    const key = `${file}\0${stat.size}\0${stat.mtimeMs}`;
    let entry = this.#entries.get(key);
    if (!entry) {
      entry = { body: fsp.readFile(file).then(data => gzip(data)), size: 0 };
      this.#entries.set(key, entry);
      try {
        const body = await entry.body;
        entry.size = body.length;
        this.#bytes += body.length;
      } catch (error) {
        this.#entries.delete(key);
        throw error;
      }
      for (const [oldKey, old] of this.#entries) {
        if (this.#bytes <= cacheBytes || old === entry) break;
        this.#entries.delete(oldKey);
        this.#bytes -= old.size;
      }
    }
    return entry.body;
  }
}

function plain(res, status, headers = {}) {
  const text = `${status} ${http.STATUS_CODES[status]}\n`;
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text),
    'Cache-Control': 'no-store', ...headers });
  res.end(text);
}

function acceptsGzip(req) {
  return (req.headers['accept-encoding'] ?? '').split(',').some(part => {
    const [name, ...params] = part.trim().split(';');
    const q = params.map(p => p.trim()).find(p => p.startsWith('q='));
    return name.trim().toLowerCase() === 'gzip' && (q === undefined || Number(q.slice(2)) > 0);
  });
}

async function answer(req, res, mounts, cache) {
  if (req.method !== 'GET' && req.method !== 'HEAD') return plain(res, 405, { Allow: 'GET, HEAD' });
  let pathname;
  try {
    pathname = new URL(req.url, 'http://127.0.0.1').pathname;
  } catch {
    return plain(res, 400);
  }
  const found = await resolvePath(mounts, pathname);
  // The site's own address is its page.
  if (found.status === 404 && pathname === '/') return plain(res, 302, { Location: '/drevmark.html' });
  if (found.status) return plain(res, found.status);
  const { file, stat } = found;
  const extension = path.extname(file).toLowerCase();
  const tag = `W/"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
  const headers = { 'Content-Type': types.get(extension) ?? 'application/octet-stream', ETag: tag,
    'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff' };
  const zipped = compressible.has(extension) && stat.size >= smallest;
  if (zipped) headers.Vary = 'Accept-Encoding';
  const known = (req.headers['if-none-match'] ?? '').split(',').map(t => t.trim());
  if (known.includes(tag) || known.includes('*')) {
    res.writeHead(304, headers);
    return res.end();
  }
  if (zipped && acceptsGzip(req)) {
    const body = await cache.get(file, stat);
    res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
    return res.end(req.method === 'HEAD' ? undefined : body);
  }
  res.writeHead(200, { ...headers, 'Content-Length': stat.size });
  if (req.method === 'HEAD') return res.end();
  const stream = fs.createReadStream(file);
  stream.on('error', () => res.destroy());
  stream.pipe(res);
}

// A server over the options' folders, not yet listening.
export async function createServer(options) {
  const mounts = [];
  if (options.scenarios !== undefined) {
    mounts.push({ prefix: '/scenarios/', dir: await fsp.realpath(options.scenarios) });
  }
  mounts.push({ prefix: '/', dir: await fsp.realpath(options.root) });
  const cache = new GzipCache();
  return http.createServer((req, res) => {
    answer(req, res, mounts, cache).catch(error => {
      process.stderr.write(`serve.mjs: ${req.url}: ${error.message}\n`);
      if (res.headersSent) res.destroy();
      else plain(res, 500);
    });
  });
}

async function main(argv) {
  let options;
  try {
    options = parseArgs(argv);
    for (const dir of [options.root, options.scenarios].filter(d => d !== undefined)) {
      if (!(await fsp.stat(dir).catch(() => null))?.isDirectory()) throw new Error(`${dir} is not a folder`);
    }
  } catch (error) {
    process.stderr.write(`serve.mjs: ${error.message}\n${usage}\n`);
    process.exit(2);
  }
  const server = await createServer(options);
  server.on('error', error => {
    process.stderr.write(`serve.mjs: ${error.message}\n`);
    process.exit(1);
  });
  server.listen(options.port, '127.0.0.1', () => {
    process.stdout.write(`http://127.0.0.1:${server.address().port}/drevmark.html\n`);
  });
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.on(signal, () => {
      server.close();
      server.closeAllConnections();
      process.exit(0);
    });
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(fs.realpathSync(process.argv[1])).href) {
  await main(process.argv.slice(2));
}
