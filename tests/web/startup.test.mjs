// A new player's first minute: the splash, the consent panel over the menu, the menu once agreed, and on by
// taps into the first level.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withSession } from './lib/browser.mjs';

const consent = {
    panel: 'ConsentCanvas/pnPrivacyPolicy',
    policy: 'ConsentCanvas/pnPrivacyPolicy/btnPrivacyPolicy',
    agree: 'ConsentCanvas/pnPrivacyPolicy/btnContinue',
};
const play = 'Canvas/pnMain/btnPlay';

// A tap on Play, and whether it took the player on to the shop.
async function playLeadsOn(s) {
    await s.tap(play);
    await s.frames(10);
    return (await s.page.evaluate(() => window.drev.scene)) === 'CarShop';
}

test('a first run goes from the splash through the consent panel and the menus into a level by touch', () =>
    withSession(async (s) => {
        await s.goto();
        await s.scene('Splash');
        await s.scene('MainMenu', 15_000);
        await s.rect(consent.panel);
        assert.equal(await s.pref('PolicyAgreed'), null, 'nothing is agreed before the panel is answered');
        assert.equal(await playLeadsOn(s), false, 'the consent panel covers Play');

        // The policy opens in a tab of its own and the panel stays until agreed.
        const opened = s.browser
            .waitForTarget((t) => t.url().includes('PrivacyPolicy'), { timeout: 10_000 })
            .catch(() => null);
        await s.tap(consent.policy);
        const policy = await opened;
        assert.ok(policy, 'Privacy policy opened no tab');
        assert.match(policy.url(), /^https:\/\/www\.drevmark\.com\/PrivacyPolicy\.html/);
        await s.page.bringToFront();
        await s.frames(2);
        assert.equal(await s.pref('PolicyAgreed'), null, 'reading the policy agrees to nothing');

        await s.tap(consent.agree);
        await s.waitFor(() => window.drev.pref('PolicyAgreed') === 1, { what: 'the agreement to be stored' });
        assert.equal(await s.pref('UserConsent'), 1);
        assert.equal(await s.page.evaluate(() => window.drev.scene), 'MainMenu');
        assert.equal(await playLeadsOn(s), true, 'once agreed, Play takes the player on');

        // The shop's gun on show, the first place, its first level; the loading screen hands over.
        await s.tap('Canvas/pnItems/pnGun1/btnPick');
        await s.scene('LevelSelection', 5_000);
        await s.tap('Canvas/pnModeSelection/btn1');
        await s.tap('Canvas/mode1/btnLevel1');
        await s.scene('GamePlay', 15_000);
        // Fingers brought the player here: the briefing and the tutorial name the touch controls.
        assert.equal(await s.field('ControlWords.touchWords'), 'true');
    }));

test('a page that cannot start says why over the canvas', () =>
    withSession(async (s) => {
        await assert.rejects(s.goto({ scene: 'NoSuchScene' }), /unknown scene 'NoSuchScene'/);
        const shown = await s.page.evaluate(() => document.getElementById('status').textContent);
        assert.equal(shown, "Drevmark cannot start here: unknown scene 'NoSuchScene'");
    }));
