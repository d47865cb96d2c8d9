// The share button hands the challenge to the browser's share sheet, or to its clipboard where it has none.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withSession } from './lib/browser.mjs';

const challenge =
    'I challenge you to kill all the terrorist in Drevmark Get the Drevmark from the link below. \nCheers\n\n' +
    'https://play.google.com/store/apps/details?id=com.drevmark.game';

// What the page hands over, recorded where the browser's own sheet or clipboard would take it.
const browsers = {
    'a share sheet': () => {
        navigator.share = (data) => {
            (window.handedOver ??= []).push(['sheet', data.text]);
            return Promise.resolve();
        };
    },
    'only a clipboard': () => {
        delete Navigator.prototype.share;
        Object.defineProperty(navigator, 'clipboard', {
            value: { writeText: (text) => ((window.handedOver ??= []).push(['clipboard', text]), Promise.resolve()) },
        });
    },
};
const expected = { 'a share sheet': 'sheet', 'only a clipboard': 'clipboard' };

for (const [name, setUp] of Object.entries(browsers)) {
    test(`the menu's Share button hands the challenge to a browser with ${name}`, () =>
        withSession(async (s) => {
            await s.page.evaluateOnNewDocument(setUp);
            await s.goto({ scene: 'MainMenu' });
            await s.scene('MainMenu');
            await s.tap('ConsentCanvas/pnPrivacyPolicy/btnContinue');
            await s.waitFor(() => window.drev.pref('PolicyAgreed') === 1, { what: 'the agreement' });
            await s.tap('Canvas/pnMain/btnShare');
            const handed = await s.waitFor(() => window.handedOver, { what: 'the challenge handed over' });
            assert.deepEqual(handed, [[expected[name], challenge]]);
        }));
}
