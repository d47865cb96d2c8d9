// One headless Chromium per test, on a profile of its own, with the page's console watched throughout.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '..', '..', '..');
export const shotsDir = path.join(repoRoot, 'build', 'web', 'test-shots');

export function siteUrl() {
    const url = process.env.DREV_WEB_URL;
    if (!url) throw new Error('DREV_WEB_URL is not set: run the tests through tests/web/run.sh SITE_DIR');
    return url;
}

// The page's address with these query parameters.
export function pageUrl(params = {}) {
    const u = new URL(siteUrl());
    for (const [k, v] of Object.entries(params)) u.searchParams.set(k, v);
    return u.href;
}

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const file = path.join(dir, name);
            try {
                fs.accessSync(file, fs.constants.X_OK);
                return file;
            } catch {
                // not in this folder
            }
        }
    }
    throw new Error('no chromium on PATH; set CHROMIUM to the browser to use');
}

// Headless, with WebGL 2 from SwiftShader although the GPU is off, and none of the browser's own traffic
// (this machine's network is closed, and a user's tests have no business with Google's hosts either).
function chromiumArgs(profile) {
    const args = [
        `--user-data-dir=${profile}`,
        '--disable-gpu',
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        // Only this machine's addresses resolve: a page the game opens outside (its privacy policy) shows
        // as a tab and goes nowhere.
        '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
        '--disable-default-apps',
        '--disable-extensions',
        // A tab out of sight still hears visibilitychange; these keep Chromium from also slowing its timers,
        // on which the tests poll it there, so that what shows is the page's own pause.
        '--disable-background-timer-throttling',
        '--disable-renderer-backgrounding',
        '--disable-backgrounding-occluded-windows',
    ];
    // Chromium refuses to start as root with its sandbox; users are not root, so only then.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return args;
}

export const phone = { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

export class Session {
    static async open({ profile } = {}) {
        const own = !profile;
        const dir = profile ?? fs.mkdtempSync(path.join(os.tmpdir(), 'drev-web-profile-'));
        const browser = await puppeteer.launch({
            executablePath: findChromium(),
            headless: true,
            args: chromiumArgs(dir),
            defaultViewport: phone,
            protocolTimeout: 120_000,
        });
        const s = new Session(browser, dir, own);
        [s.page] = await browser.pages();
        s.page ??= await browser.newPage();
        s.watch(s.page);
        await s.page.setViewport(phone);
        return s;
    }

    constructor(browser, profile, ownProfile) {
        this.browser = browser;
        this.profile = profile;
        this.ownProfile = ownProfile;
        this.errors = [];
        this.said = [];  // the console's last lines, of any kind
        // Settles at the page's first uncaught exception: nothing waited on will come after it.
        this.crashed = new Promise((resolve) => (this.crash = resolve));
    }

    // Console errors and uncaught exceptions, with where they came from, so that a failure names them.
    watch(page) {
        page.on('console', (m) => {
            this.said.push(`${m.type()}: ${m.text()}`);
            if (this.said.length > 8) this.said.shift();
            if (m.type() !== 'error') return;
            const at = m.location()?.url;
            this.errors.push(`console: ${m.text()}${at ? ` (${at})` : ''}`);
        });
        page.on('pageerror', (e) => {
            const text = `page error: ${e?.message ?? String(e)}`;
            this.errors.push(text);
            this.crash(text);
        });
    }

    async goto(params = {}) {
        await this.page.goto(pageUrl(params), { waitUntil: 'load', timeout: 60_000 });
        await this.waitFor(() => window.drev && window.drev.state !== 'loading', { what: 'the page to start' });
        const { state, why } = await this.page.evaluate(() => ({ state: drev.state, why: drev.error }));
        if (state === 'error')
            throw new Error(`the page reports an error: ${why ?? ''}; its log:\n${(await this.log()).join('\n')}`);
    }

    // Waits until fn (run in the page, given arg) returns something truthy, and returns it; gives up at once
    // when the page throws.
    async waitFor(fn, { arg, timeout = 30_000, what = 'the page' } = {}) {
        try {
            const waiting = this.page.waitForFunction(fn, { timeout, polling: 'raf' }, arg);
            waiting.catch(() => {});
            const crashed = this.crashed.then((text) => Promise.reject(new Error(text)));
            crashed.catch(() => {});
            const handle = await Promise.race([waiting, crashed]);
            return await handle.jsonValue();
        } catch (e) {
            // What the game last showed and logged, to tell a slow page from a stuck or broken one.
            const seen = await this.page
                .evaluate(() =>
                    window.drev
                        ? { state: drev.state, scene: drev.scene, frames: drev.frames, log: drev.log.slice(-8) }
                        : null,
                )
                .catch(() => null);
            const log = seen?.log?.length ? `\n  its last log lines:\n    ${seen.log.join('\n    ')}` : '';
            const said = this.said.length ? `\n  its console's last lines:\n    ${this.said.join('\n    ')}` : '';
            if (seen) delete seen.log;
            throw new Error(`gave up waiting for ${what} (${e.message}); the page shows ${JSON.stringify(seen)}${log}${said}`);
        }
    }

    // rAF polling stops in a hidden page: poll on timers where the page may be hidden.
    async waitForOnTimers(fn, { arg, timeout = 30_000, what = 'the page' } = {}) {
        const handle = await this.page
            .waitForFunction(fn, { timeout, polling: 50 }, arg)
            .catch((e) => Promise.reject(new Error(`waited ${timeout} ms for ${what}: ${e.message}`)));
        return handle.jsonValue();
    }

    scene(name, timeout = 30_000) {
        return this.waitFor((n) => window.drev.scene === n, { arg: name, timeout, what: `scene ${name}` });
    }

    // Waits until the game has drawn n more frames.
    async frames(n) {
        const from = await this.page.evaluate(() => window.drev.frames);
        await this.waitFor((to) => window.drev.frames >= to, { arg: from + n, what: `${n} frames` });
    }

    field(text) {
        return this.page.evaluate((t) => window.drev.field(t), text);
    }

    async number(text) {
        const v = await this.field(text);
        if (v === null || Number.isNaN(Number(v))) throw new Error(`${text} reads ${JSON.stringify(v)}, not a number`);
        return Number(v);
    }

    pref(key) {
        return this.page.evaluate((k) => window.drev.pref(k), key);
    }

    log() {
        return this.page.evaluate(() => (window.drev ? [...window.drev.log] : []));
    }

    // The object at PATH in the page's CSS pixels, from the viewport's top left; waits for it to show.
    async rect(objectPath, timeout = 10_000) {
        const r = await this.waitFor(
            (p) => {
                const r = window.drev.rect(p);
                if (!r || !(r.width > 0 && r.height > 0)) return null;
                const c = document.querySelector('canvas').getBoundingClientRect();
                return { x: r.x + c.left, y: r.y + c.top, width: r.width, height: r.height };
            },
            { arg: objectPath, timeout, what: `${objectPath} to show` },
        );
        return r;
    }

    // The same rect from the canvas's top left, as a screenshot of the canvas has it.
    async canvasRect(objectPath) {
        const r = await this.rect(objectPath);
        const c = await this.page.evaluate(() => {
            const b = document.querySelector('canvas').getBoundingClientRect();
            return { left: b.left, top: b.top };
        });
        return { x: r.x - c.left, y: r.y - c.top, width: r.width, height: r.height };
    }

    async centre(objectPath) {
        const r = await this.rect(objectPath);
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }

    // A player's tap: a real touch at the object's centre.
    async tap(objectPath) {
        const c = await this.centre(objectPath);
        await this.page.touchscreen.tap(c.x, c.y);
    }

    // The canvas as the compositor shows it, saved under build/web/test-shots/.
    async shot(name) {
        fs.mkdirSync(shotsDir, { recursive: true });
        const canvas = await this.page.$('canvas');
        const file = path.join(shotsDir, `${name}.png`);
        const data = await canvas.screenshot({ path: file, type: 'png' });
        return Buffer.from(data);
    }

    // Several fingers at once through the protocol's touch events, each with its own id.
    async fingers() {
        const cdp = await this.page.createCDPSession();
        const down = new Map();
        const send = async (type) => {
            const touchPoints = [...down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
            await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
        };
        return {
            // Each event carries every finger still down: the browser compares it with the previous one.
            async down(id, x, y) {
                down.set(id, { x, y });
                await send('touchStart');
            },
            async move(id, x, y) {
                down.set(id, { x, y });
                await send('touchMove');
            },
            async up(id) {
                down.delete(id);
                await send(down.size ? 'touchMove' : 'touchEnd');
            },
            // Lifts whatever is still down.
            async release() {
                if (down.size) {
                    down.clear();
                    await send('touchEnd');
                }
                await cdp.detach();
            },
        };
    }

    // Puts another tab in front (the page is hidden, as a phone's home button hides it), or brings the page
    // back. Minimising the window would do too, but not once the page has gone full screen.
    async setHidden(hidden) {
        if (hidden) {
            this.cover ??= await this.browser.newPage();
            await this.cover.bringToFront();
        } else {
            await this.page.bringToFront();
            await this.cover?.close();
            this.cover = undefined;
        }
    }

    // Ends the browser; fails when the page wrote an error to its console or threw at any point, unless
    // told to let them pass.
    async close({ errorsFail = true } = {}) {
        await this.browser.close().catch(() => {});
        if (this.ownProfile) fs.rmSync(this.profile, { recursive: true, force: true });
        if (errorsFail && this.errors.length) throw new Error(`the page reported errors:\n  ${this.errors.join('\n  ')}`);
    }
}

// Runs body with a fresh session and always closes it; the console check runs even when body passed.
export async function withSession(body, options) {
    const s = await Session.open(options);
    let failure;
    try {
        await body(s);
    } catch (e) {
        failure = e;
    }
    try {
        await s.close();
    } catch (e) {
        if (!failure) throw e;
        failure.message += `\n${e.message}`;
    }
    if (failure) throw failure;
}
