// Several fingers at once through the browser's own touch events: both thumbs steer a level together.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { withSession } from './lib/browser.mjs';
import { enterLevel, hud, vector } from './lib/level.mjs';

test('two thumbs walk and turn at once, and a tap on Fire shoots', () =>
    withSession(async (s) => {
        await enterLevel(s);
        assert.equal(await s.number('Player.travelled'), 0);
        assert.equal(await s.number('Player.yaw'), 0);
        const bullets = await s.number('Weapon.bulletsLeft');

        const stick = await s.centre(hud.stick);
        const lookArea = await s.rect(hud.look);
        const fire = await s.centre(hud.fire);
        // Pixels of the design (1280 x 720) in the page's CSS pixels.
        const k = (await s.page.evaluate(() => document.querySelector('canvas').getBoundingClientRect().height)) / 720;
        const look = { x: lookArea.x + lookArea.width * 0.25, y: lookArea.y + lookArea.height / 2 };

        const f = await s.fingers();
        await f.down(1, stick.x, stick.y);
        await f.down(2, look.x, look.y);
        await s.frames(1);
        // A hundred pixels up: past the knob's reach, so full forward.
        await f.move(1, stick.x, stick.y - 100 * k);
        await s.frames(14);
        assert.deepEqual(await vector(s, 'PlayerInput.joystick'), [0, 1, 0]);
        for (let step = 1; step <= 3; step++) {
            await f.move(2, look.x + 100 * k * step, look.y);
            await s.frames(15);
        }
        assert.ok((await s.number('Player.travelled')) >= 2, 'the left thumb walks the player');
        assert.ok((await s.number('Player.yaw')) >= 20, 'the right thumb turns the view');
        assert.equal(await s.number('Weapon.bulletsLeft'), bullets, 'no shot before Fire');

        // Lifting one thumb leaves the other's control alone.
        await f.up(2);
        await s.frames(2);
        assert.deepEqual(await vector(s, 'PlayerInput.joystick'), [0, 1, 0], 'the stick still held');
        await f.up(1);
        await s.frames(2);
        assert.deepEqual(await vector(s, 'PlayerInput.joystick'), [0, 0, 0]);

        await f.down(3, fire.x, fire.y);
        await s.frames(2);
        await f.up(3);
        await s.frames(2);
        await f.release();
        assert.ok((await s.number('Weapon.bulletsLeft')) < bullets, 'the tap on Fire fired');
    }));
