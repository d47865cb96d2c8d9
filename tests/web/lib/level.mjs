// The level's controls as the HUD lays them out, and the way into a level with its briefing closed.
import assert from 'node:assert/strict';

export const hud = {
    closeBriefing: 'Canvas/pnBriefing/btnCloseBriefing',
    stick: 'Canvas/pnGamePlay/moveJoystick',
    look: 'Canvas/pnGamePlay/pnLook',
    fire: 'Canvas/pnGamePlay/btnFire',
    health: 'Canvas/pnGamePlay/btnHealth',
    resume: 'Canvas/pnPause/btnResume',
};

// The page straight into the first level; the briefing stops game time until it is closed by a tap.
export async function enterLevel(s) {
    await s.goto({ scene: 'GamePlay' });
    await s.scene('GamePlay');
    await s.frames(2);
    assert.equal(await s.page.evaluate(() => window.drev.timeScale), 0, 'game time waits for the briefing');
    await s.tap(hud.closeBriefing);
    await s.waitFor(() => window.drev.timeScale > 0, { what: 'the briefing to close and game time to run' });
}

// A vector field ("0,1,0") as numbers.
export async function vector(s, text) {
    const v = await s.field(text);
    assert.ok(v !== null, `${text} is not there`);
    return v.split(',').map(Number);
}
