// The level's controls as the HUD lays them out, and the way into a level with its briefing closed.
import assert from 'node:assert/strict';

export const hud = {
    briefing: 'Canvas/pnBriefing',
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
    await s.tap(hud.closeBriefing);
    await s.waitFor((p) => window.drev.rect(p) === null, { arg: hud.briefing, what: 'the briefing to close' });
    await s.waitFor(() => window.drev.timeScale > 0, { what: 'game time to run' });
}

// A vector field ("0,1,0") as numbers.
export async function vector(s, text) {
    const v = await s.field(text);
    assert.ok(v !== null, `${text} is not there`);
    return v.split(',').map(Number);
}
