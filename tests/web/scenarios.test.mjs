// The driver's scenarios played inside the page, each on a fresh profile as the driver uses a fresh store.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { repoRoot, withSession } from './lib/browser.mjs';

const folder = path.join(repoRoot, 'tests', 'scenarios');
// The page has neither the driver's feed server nor the environment that tests/scenarios/run.sh sets.
const needsTheDriver = (name) => {
    const text = fs.readFileSync(path.join(folder, `${name}.scen`), 'utf8');
    return /^\s*feed\s+serve\b/m.test(text) || text.includes('${');
};

// A few that reach far apart: the press rule, modal panels, the app's life cycle with a restart, several
// fingers, the selection screen's locks.
const some = ['testbed_buttons', 'menu_modals', 'app_background', 'touch_two_thumbs', 'selection_levels'];
const every = fs
    .readdirSync(folder)
    .filter((f) => f.endsWith('.scen'))
    .map((f) => f.slice(0, -5))
    .filter((n) => !needsTheDriver(n));
const chosen = process.env.DREV_WEB_SCENARIOS === 'all' ? every : some;

async function play(name) {
    let run;
    await withSession(async (s) => {
        await s.goto({ scenario: name });
        run = await s.waitFor(() => window.drev.scenario, { timeout: 240_000, what: `scenario ${name}` });
    });
    return run;
}

for (const name of chosen) {
    test(`scenario ${name} runs in the page`, async () => {
        const run = await play(name);
        assert.equal(run.status, 0, run.output);
    });
}

test('a scenario whose expectation fails is reported as failing, with its line', async () => {
    const run = await play('web_expect_fails');
    assert.equal(run.status, 1, run.output);
    assert.match(run.output, /web_expect_fails\.scen:3: expected/);
});
