// What a player earns stays with the browser's profile: across a reload and a new browser on it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { withSession } from './lib/browser.mjs';

// The scenario wins level 3 and moves on with Next: it earns coins and opens level 4.
const earned = { Coins: 10, levelUnlock: 4, level: 4 };

test('coins and an opened level survive a reload and a new browser on the same profile', async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'drev-web-keep-'));
    try {
        await withSession(
            async (s) => {
                await s.goto({ scenario: 'gameplay_quota_unlock' });
                const run = await s.waitFor(() => window.drev.scenario, { timeout: 120_000, what: 'the scenario' });
                assert.equal(run.status, 0, run.output);
                await s.waitFor(() => window.drev.state === 'done', { what: 'the run to end' });

                await s.goto();
                for (const [key, value] of Object.entries(earned)) assert.equal(await s.pref(key), value, key);
            },
            { profile },
        );
        await withSession(
            async (s) => {
                await s.goto();
                for (const [key, value] of Object.entries(earned)) assert.equal(await s.pref(key), value, key);
            },
            { profile },
        );
    } finally {
        fs.rmSync(profile, { recursive: true, force: true });
    }
});

test('a second page of the game on the same browser says it is open already, and leaves the store alone', () =>
    withSession(async (s) => {
        await s.goto();
        await s.waitFor(() => window.drev.frames > 5, { what: 'the first page to play' });
        const second = await s.browser.newPage();
        try {
            await second.goto(s.page.url(), { waitUntil: 'load' });
            const shown = await second
                .waitForFunction(() => window.drev && window.drev.state === 'error' && window.drev.error, { timeout: 30_000 })
                .then((h) => h.jsonValue());
            assert.equal(shown, 'Drevmark is already open in another tab or window of this browser');
            assert.equal(await second.evaluate(() => window.drev.frames), 0, 'the second page runs no frame');
        } finally {
            await second.close();
        }
        assert.ok((await s.page.evaluate(() => window.drev.state)) === 'running', 'the first page plays on');
    }));
