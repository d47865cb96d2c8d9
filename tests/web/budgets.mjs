// What the page costs, printed as a table; it fails nothing. Sizes are bytes, times are ratios to the smallest
// emscripten page loaded in the same run, draws are counts of the last frame.
//   node budgets.mjs SITE_DIR [EMPTY_PAGE_URL]     (DREV_WEB_URL: the game's page)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { Session, pageUrl } from './lib/browser.mjs';
import { enterLevel } from './lib/level.mjs';

const [site, emptyUrl] = process.argv.slice(2);
const rounds = 3;

function table(title, head, rows) {
    const all = [head, ...rows].map((r) => r.map(String));
    const width = head.map((_, i) => Math.max(...all.map((r) => r[i].length)));
    console.log(`\n${title}`);
    for (const [n, r] of all.entries()) {
        console.log(r.map((c, i) => (i === 0 ? c.padEnd(width[i]) : c.padStart(width[i]))).join('  '));
        if (n === 0) console.log(width.map((w) => '-'.repeat(w)).join('  '));
    }
}

function files(dir) {
    return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
        const p = path.join(dir, e.name);
        return e.isDirectory() ? files(p) : [p];
    });
}

function sizes() {
    let total = 0, totalGz = 0;
    const rows = files(site)
        .sort()
        .map((f) => {
            const data = fs.readFileSync(f);
            const gz = zlib.gzipSync(data, { level: 9 }).length;
            total += data.length;
            totalGz += gz;
            return [path.relative(site, f), data.length, gz];
        });
    rows.push(['(all)', total, totalGz]);
    table('Files of the site (bytes)', ['file', 'size', 'gzip -9'], rows);
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// One cold load on a fresh profile: the mark the page sets, in ms from the navigation's start. The empty
// page's own faults (emscripten's page asks for a favicon it lacks) are none of the game's.
async function mark(url, name, { game = true } = {}) {
    const s = await Session.open();
    try {
        await s.page.goto(url, { waitUntil: 'load', timeout: 60_000 });
        return await s.waitFor((n) => window.drev?.marks?.[n], { arg: name, timeout: 60_000, what: name });
    } finally {
        await s.close({ errorsFail: game }).catch((e) => console.error(e.message));
    }
}

async function startTimes() {
    if (!emptyUrl) {
        console.log('\nStart-up: no baseline page (emcc missing or failed): not measured');
        return;
    }
    const empty = [], first = [], menu = [];
    // Interleaved, so that a busy moment of the machine falls on both sides.
    for (let i = 0; i < rounds; i++) {
        empty.push(await mark(emptyUrl, 'menuFirstFrame', { game: false }));
        first.push(await mark(pageUrl(), 'firstFrame'));
        menu.push(await mark(pageUrl({ scene: 'MainMenu' }), 'menuFirstFrame'));
    }
    const base = median(empty);
    table(`Start-up, median of ${rounds} cold loads, as a ratio to the empty emscripten page`, ['from navigation to', 'ratio'], [
        ['the first frame (the splash)', (median(first) / base).toFixed(1)],
        ["the menu's first frame (?scene=MainMenu)", (median(menu) / base).toFixed(1)],
    ]);
}

async function draws() {
    const s = await Session.open();
    const rows = [];
    try {
        await s.goto({ scene: 'MainMenu' });
        await s.scene('MainMenu');
        await s.frames(5);
        const menu = await s.page.evaluate(() => window.drev.stats);
        rows.push(['MainMenu (consent panel up)', menu.drawCalls, menu.triangles]);
        await enterLevel(s);
        await s.frames(10);
        const level = await s.page.evaluate(() => window.drev.stats);
        rows.push(['GamePlay, level 1', level.drawCalls, level.triangles]);
    } finally {
        await s.close().catch((e) => console.error(e.message));
    }
    table('Drawing, the last frame', ['scene', 'draw calls', 'triangles'], rows);
}

sizes();
await startTimes();
await draws();
