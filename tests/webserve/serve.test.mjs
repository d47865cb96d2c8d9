// The browser build's server (app/web/serve.mjs) over a small site: what it serves and how, what it refuses,
// and its command line.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const serveFile = fileURLToPath(new URL('../../app/web/serve.mjs', import.meta.url));
const { createServer, parseArgs } = await import(serveFile);

// A site, a scenarios folder beside it, and a secret outside both that a link inside the site points at.
const top = fs.mkdtempSync(path.join(os.tmpdir(), 'drev-serve-'));
const site = path.join(top, 'site');
const scenarios = path.join(top, 'scenarios');
fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
fs.mkdirSync(scenarios);
const script = 'function frame() { return 1; }\n'.repeat(400);
const wasm = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(8192, 7)]);
fs.writeFileSync(path.join(site, 'drevmark.html'), '<!doctype html><p>page</p>\n');
fs.writeFileSync(path.join(site, 'drevmark.js'), script);
fs.writeFileSync(path.join(site, 'drevmark.wasm'), wasm);
fs.writeFileSync(path.join(site, 'sub', 'index.html'), '<p>sub</p>\n');
fs.writeFileSync(path.join(site, 'tiny.js'), 'x();\n');
fs.writeFileSync(path.join(site, 'sky.png'), Buffer.alloc(4096, 1));
fs.writeFileSync(path.join(scenarios, 'first.scen'), 'tap Play\n');
fs.writeFileSync(path.join(top, 'secret.txt'), 'secret\n');
fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'out.txt'));
fs.symlinkSync(path.join(site, 'drevmark.html'), path.join(site, 'alias.html'));

// One request with a path sent as written (no client-side tidying of '..'), its answer and the whole body.
function get(port, target, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: target, method, headers }, res => {
      const chunks = [];
      res.on('data', c => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('the server over a site', () => {
  let server;
  let port;
  before(async () => {
    server = await createServer({ root: site, scenarios, port: 0 });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    port = server.address().port;
  });
  after(() => {
    server.closeAllConnections();
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  });

  test('serves each file with its type and its bytes', async () => {
    const cases = [
      ['/drevmark.html', 'text/html', '<!doctype html><p>page</p>\n'],
      ['/drevmark.js', 'text/javascript', script],
      ['/drevmark.wasm', 'application/wasm', wasm],
      ['/sub/', 'text/html', '<p>sub</p>\n'],
      ['/alias.html', 'text/html', '<!doctype html><p>page</p>\n'],
      ['/scenarios/first.scen', 'text/plain', 'tap Play\n'],
      ['/drev%6Dark.html?v=2#top', 'text/html', '<!doctype html><p>page</p>\n'],
    ];
    for (const [target, type, body] of cases) {
      const res = await get(port, target);
      assert.equal(res.status, 200, target);
      assert.ok(res.headers['content-type'].startsWith(type), `${target}: ${res.headers['content-type']}`);
      assert.deepEqual(res.body, Buffer.from(body), target);
      assert.equal(res.headers['cache-control'], 'no-cache', target);
    }
  });

  test('refuses what lies outside the folders or nowhere', async () => {
    const cases = [
      ['/..%2fsecret.txt', 403],
      ['/sub/..%2f..%2fsecret.txt', 403],
      ['/scenarios/..%2fsite%2fdrevmark.html', 403],
      ['/out.txt', 403],
      ['/missing.js', 404],
      ['/scenarios/missing.scen', 404],
      ['/scenariosfirst.scen', 404],
      ['/first.scen', 404],
      ['/drevmark.html%00.png', 400],
      ['/%E0%A4%A', 400],
    ];
    for (const [target, status] of cases) {
      const res = await get(port, target);
      assert.equal(res.status, status, target);
      assert.ok(!res.body.includes('secret') && !res.body.includes('<p>'), `${target} leaked its file`);
    }
  });

  test('gzips what shrinks for a client that takes it, and only then', async () => {
    const cases = [
      ['/drevmark.wasm', 'gzip, deflate, br', true],
      ['/drevmark.js', 'gzip;q=0.5', true],
      ['/drevmark.js', 'gzip;q=0', false],
      ['/drevmark.js', 'br', false],
      ['/drevmark.js', undefined, false],
      ['/tiny.js', 'gzip', false],
      ['/sky.png', 'gzip', false],
    ];
    for (const [target, accept, zipped] of cases) {
      const headers = accept === undefined ? {} : { 'Accept-Encoding': accept };
      const res = await get(port, target, { headers });
      const label = `${target} with ${accept}`;
      assert.equal(res.headers['content-encoding'], zipped ? 'gzip' : undefined, label);
      assert.equal(Number(res.headers['content-length']), res.body.length, label);
      const body = zipped ? zlib.gunzipSync(res.body) : res.body;
      assert.deepEqual(body, fs.readFileSync(path.join(site, target)), label);
    }
  });

  test('answers a known version with 304 and a rebuilt file with its new bytes', async () => {
    const file = path.join(site, 'drevmark.js');
    const first = await get(port, '/drevmark.js', { headers: { 'Accept-Encoding': 'gzip' } });
    const tag = first.headers.etag;
    const again = await get(port, '/drevmark.js', { headers: { 'If-None-Match': tag } });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);

    const rebuilt = script.replace(/1/g, '2');
    fs.writeFileSync(file, rebuilt);
    fs.utimesSync(file, new Date(), new Date(Date.now() + 5000));
    const fresh = await get(port, '/drevmark.js', { headers: { 'If-None-Match': tag, 'Accept-Encoding': 'gzip' } });
    assert.equal(fresh.status, 200);
    assert.notEqual(fresh.headers.etag, tag);
    assert.equal(zlib.gunzipSync(fresh.body).toString(), rebuilt);
  });

  test('HEAD gives the headers of GET without the body; other methods are refused', async () => {
    const head = await get(port, '/drevmark.wasm', { method: 'HEAD', headers: { 'Accept-Encoding': 'gzip' } });
    const full = await get(port, '/drevmark.wasm', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    assert.equal(head.headers['content-length'], full.headers['content-length']);
    const post = await get(port, '/drevmark.html', { method: 'POST' });
    assert.equal(post.status, 405);
    assert.equal(post.headers.allow, 'GET, HEAD');
  });
});

describe('the command line', () => {
  test('reads the folder, the port and the scenarios, and names what is wrong', () => {
    assert.deepEqual(parseArgs(['site']), { root: 'site', port: 0, scenarios: undefined });
    assert.deepEqual(parseArgs(['--root', 'site', '--port', '8080', '--scenarios', 'tests/scenarios']),
      { root: 'site', port: 8080, scenarios: 'tests/scenarios' });
    const wrong = [
      [[], /no folder/],
      [['site', '--port'], /--port takes a value/],
      [['site', '--port', '-1'], /--port takes a number/],
      [['site', '--port', '70000'], /--port takes a number/],
      [['site', '--port', '80x'], /--port takes a number/],
      [['site', 'other'], /one folder/],
      [['site', '--host', 'x'], /unknown option --host/],
    ];
    for (const [argv, message] of wrong) assert.throws(() => parseArgs(argv), message, argv.join(' '));
  });

  test('prints the page address first and serves it; a bad folder exits 2', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'drev-serve-cli-'));
    fs.writeFileSync(path.join(dir, 'drevmark.html'), '<p>cli</p>\n');
    const child = spawn(process.execPath, [serveFile, '--root', dir, '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    try {
      const line = await new Promise((resolve, reject) => {
        let out = '';
        child.stdout.on('data', d => {
          out += d;
          if (out.includes('\n')) resolve(out.split('\n')[0]);
        });
        child.on('exit', code => reject(new Error(`the server exited with ${code}`)));
      });
      const match = /^http:\/\/127\.0\.0\.1:(\d+)\/drevmark\.html$/.exec(line);
      assert.ok(match, line);
      const res = await get(Number(match[1]), '/drevmark.html');
      assert.equal(res.body.toString(), '<p>cli</p>\n');
    } finally {
      child.kill('SIGTERM');
      fs.rmSync(dir, { recursive: true, force: true });
    }

    const bad = spawn(process.execPath, [serveFile, path.join(dir, 'gone')], { stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    bad.stderr.on('data', d => { err += d; });
    const code = await new Promise(resolve => bad.on('exit', resolve));
    assert.equal(code, 2);
    assert.match(err, /is not a folder/);
  });
});
