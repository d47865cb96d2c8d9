// A hidden tab is the app in the background: the level pauses, and stays paused when the tab shows again.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';
import { withSession } from './lib/browser.mjs';
import { enterLevel, hud } from './lib/level.mjs';

const seconds = (s) => s.number('LevelStats.seconds');

test('hiding the tab pauses the level until the player resumes it', () =>
    withSession(async (s) => {
        await enterLevel(s);
        await s.waitFor(() => Number(window.drev.field('LevelStats.seconds')) >= 1, { what: 'a second of play' });

        await s.setHidden(true);
        await s.waitForOnTimers(() => document.hidden && window.drev.background === true, {
            what: 'the page to know it is in the background',
        });
        const before = await seconds(s);
        await sleep(1500);
        assert.equal(await seconds(s), before, "the level's clock stands while hidden");

        await s.setHidden(false);
        await s.waitFor(() => !document.hidden && window.drev.background === false, { what: 'the foreground' });
        await s.frames(60);
        assert.equal(await s.page.evaluate(() => window.drev.timeScale), 0, 'coming back never resumes by itself');
        assert.equal(await seconds(s), before, 'the clock still stands while the pause panel shows');

        await s.tap(hud.resume);
        await s.waitFor(() => window.drev.timeScale > 0, { what: 'Resume to restart game time' });
        await s.waitFor((t) => Number(window.drev.field('LevelStats.seconds')) > t, {
            arg: before,
            what: 'the clock to run again',
        });
    }));
