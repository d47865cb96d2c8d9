// The promotions' feed and pictures come through the browser's fetch, under the same limits as on the
// desktop: a feed the page's own server holds shows, one past the size limit is refused with each
// component's error line.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { Session, siteUrl, withSession } from './lib/browser.mjs';

const scenarios = process.env.DREV_WEB_SCENARIOS_DIR;
const served = new URL('scenarios/promo/', siteUrl()).href;
const feedNames = ['Sky Raid', 'Drevmark', 'Tank Dash'];

// A feed beside the pictures the driver's promotion scenarios use, naming them by this server's address.
function writeFeed(name, text) {
    fs.writeFileSync(path.join(scenarios, 'promo', name), text);
    return served + name;
}

const games = feedNames
    .map((title, i) => `  <game id="${i + 1}">\n    <promoText>${title}</promoText>\n` +
        `    <thumbURL>${served}game${i + 1}.png</thumbURL>\n    <Link>market://details?id=web.game${i}</Link>\n  </game>`)
    .join('\n');

test('the menu shows a promotion from a feed the browser fetched, and no fetch fails', { skip: !scenarios }, async () => {
    const feed = writeFeed('web-rotation.xml', `<?xml version="1.0" encoding="utf-8"?>\n<games>\n  <count id="3"/>\n${games}\n</games>\n`);
    await withSession(async (s) => {
        await s.goto({ scene: 'MainMenu', feed });
        const shown = await s.waitFor(() => window.drev.field('PromoBanner.promoText'), {
            timeout: 30_000, what: 'the banner to take a game of the feed',
        });
        assert.ok(feedNames.includes(shown), `the banner shows "${shown}"`);
        const thumb = await s.field('PromoBanner.thumbURL');
        assert.ok(thumb.startsWith(served), thumb);
        assert.ok(!(await s.log()).some((l) => l.includes('ERROR')), 'no promotion failed');
    });
});

test('a feed past the size limit is refused with each component\'s error line', { skip: !scenarios }, async () => {
    const feed = writeFeed('web-too-large.xml', `<?xml version="1.0"?>\n<games>${' '.repeat(300 * 1024)}</games>\n`);
    const s = await Session.open();
    try {
        await s.goto({ scene: 'MainMenu', feed });
        const prefixes = ['Vantro Interstitial ERROR: ', 'Vantro icon ERROR: ', 'ICON ERROR: '];
        const lines = await s.waitFor(
            (p) => {
                const found = p.map((prefix) => window.drev.log.find((l) => l.startsWith(prefix)));
                return found.every(Boolean) && found;
            },
            { arg: prefixes, timeout: 30_000, what: 'every component\'s error line' },
        );
        for (const line of lines) assert.match(line, /ERROR: the answer is larger than 262144 bytes$/);
    } finally {
        await s.close({ errorsFail: false });
    }
    // The game's error lines reach the console as errors, and nothing else does.
    const others = s.errors.filter((e) => !/ERROR: the answer is larger than 262144 bytes/.test(e));
    assert.deepEqual(others, []);
});
