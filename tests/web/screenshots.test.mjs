// What the canvas shows, probed where the page says its interface lies.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withSession } from './lib/browser.mjs';
import { enterLevel, hud } from './lib/level.mjs';
import { decodePng } from './lib/png.mjs';

// The interface's colours, as the desktop's screenshot tests read them.
const buttonBlue = (p) => p.b > p.r + 0.15 && p.b > 0.3;
const panel = (p) => p.b > p.g;
const healthGreen = (p) => p.g > 0.6 && p.r < 0.4 && p.b < 0.45;
// The share of a box's points whose colour differs between two pictures.
function differing(a, b, box) {
    let n = 0, all = 0;
    for (let x = box.x; x < box.x + box.width; x += 4)
        for (let y = box.y; y < box.y + box.height; y += 4, all++) {
            const p = a.at(x, y), q = b.at(x, y);
            n += Math.abs(p.r - q.r) + Math.abs(p.g - q.g) + Math.abs(p.b - q.b) > 0.15 ? 1 : 0;
        }
    return n / all;
}

// The inner part of a box, clear of its rounded corners and outline.
const inner = (r, f = 0.2) => ({
    x: r.x + r.width * f,
    y: r.y + r.height * f,
    width: r.width * (1 - 2 * f),
    height: r.height * (1 - 2 * f),
});

function drawn(pic, name) {
    assert.equal(pic.width, 1280, `${name}: the canvas's width`);
    assert.equal(pic.height, 720, `${name}: the canvas's height`);
    assert.ok(pic.colours() >= 16, `${name}: ${pic.colours()} colours, a blank or flat canvas`);
}

test('the menu under the consent panel, then bare with its buttons', () =>
    withSession(async (s) => {
        await s.goto({ scene: 'MainMenu' });
        await s.scene('MainMenu');
        const panelBox = await s.canvasRect('ConsentCanvas/pnPrivacyPolicy');
        const agree = await s.canvasRect('ConsentCanvas/pnPrivacyPolicy/btnContinue');
        await s.frames(3);
        const before = decodePng(await s.shot('menu-consent'));
        drawn(before, 'consent');
        assert.ok(before.share(inner(agree), buttonBlue) > 0.3, 'the consent panel shows Continue');
        assert.ok(before.share(inner(panelBox, 0.05), panel) > 0.5, 'the consent panel is drawn where it lies');

        await s.tap('ConsentCanvas/pnPrivacyPolicy/btnContinue');
        await s.waitFor(() => window.drev.pref('PolicyAgreed') === 1, { what: 'the agreement' });
        await s.frames(3);
        const menu = decodePng(await s.shot('menu'));
        drawn(menu, 'menu');
        for (const b of ['Canvas/pnMain/btnPlay', 'Canvas/pnMain/btnSettings']) {
            const box = inner(await s.canvasRect(b));
            assert.ok(menu.share(box, buttonBlue) > 0.3, `${b} is drawn where the page says it is`);
        }
        assert.ok(differing(before, menu, panelBox) > 0.3, 'the panel is no longer drawn');
    }));

test("a level's view with its HUD where the page lays it out", () =>
    withSession(async (s) => {
        await enterLevel(s);
        await s.frames(10);
        const level = decodePng(await s.shot('level'));
        drawn(level, 'level');
        const fire = await s.canvasRect(hud.fire);
        assert.ok(level.share(fire, buttonBlue) > 0.25, 'the fire button');
        const bar = await s.canvasRect(hud.health);
        const middle = { x: bar.x + 8, y: bar.y + bar.height / 2 - 3, width: bar.width - 16, height: 6 };
        assert.ok(level.share(middle, healthGreen) > 0.5, 'the health bar full at the start');
    }));

// The browser takes the WebGL context away (as a phone's browser does under memory pressure) and gives it back:
// every GPU object is made again, and the level draws as before.
test('a lost and restored WebGL context draws the level again', () =>
    withSession(async (s) => {
        await enterLevel(s);
        await s.frames(10);
        const before = decodePng(await s.shot('level-before-loss'));
        const lost = await s.page.evaluate(() => {
            const ext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
            if (!ext) return false;
            window.drevLoseContext = ext;
            ext.loseContext();
            return true;
        });
        assert.ok(lost, 'the browser can lose the context on request');
        await s.waitFor(() => window.drev.log.includes('The WebGL context was lost'), { what: 'the loss' });
        await s.page.evaluate(() => window.drevLoseContext.restoreContext());
        await s.waitFor(() => window.drev.log.includes('The WebGL context was restored'), { what: 'the restore' });
        await s.frames(10);
        const after = decodePng(await s.shot('level-after-restore'));
        drawn(after, 'restored level');
        const fire = await s.canvasRect(hud.fire);
        assert.ok(after.share(fire, buttonBlue) > 0.25, 'the fire button again');
        const whole = { x: 0, y: 0, width: 1280, height: 720 };
        assert.ok(differing(before, after, whole) < 0.2, 'the level looks as it did before the loss');
    }));
