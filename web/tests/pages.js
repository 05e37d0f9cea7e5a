// The page around the game, in headless Chromium: the loading bar on a slow link, the portrait
// game in the middle of a landscape screen (and the drawing buffer following a turn), the
// privacy policy link opening the policy page the build serves, the race pausing when the page
// is hidden, and a second tab refused while one plays. Each check runs in a fresh profile;
// a failing one names its step and leaves a screenshot and the log in KESTREL_WEB_SHOTS
// (default BUILD_FOLDER/page-shots).
//   node pages.js BUILD_FOLDER
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('./browser.js');
const { GameLog, Steps, sleep, kPlaces, tap } = require('./pageTest.js');

const build = path.resolve(process.argv[2] || 'build-web');
const shots = process.env.KESTREL_WEB_SHOTS || path.join(build, 'page-shots');

// Where the canvas sits on the page, and its drawing buffer.
function canvasPlace() {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  return { left: box.left, top: box.top, width: box.width, height: box.height,
           bufferWidth: canvas.width, bufferHeight: canvas.height };
}

const near = (a, b) => Math.abs(a - b) <= 1;

const checks = {
  // The data comes at 8 Mbit/s: the bar moves through the download and goes with it.
  async 'the loading bar fills while the data downloads'({ page, log, steps, url }) {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 20, downloadThroughput: 1e6, uploadThroughput: 1e6 });
    await page.evaluateOnNewDocument(() => {
      window.barWidths = [];
      document.addEventListener('DOMContentLoaded', () => {
        const fill = document.getElementById('fill');
        new MutationObserver(() => window.barWidths.push(fill.style.width))
          .observe(fill, { attributes: true });
      });
    });
    const mark = log.mark();
    await page.goto(url);
    await steps.run('the bar shows the download size', 30, async () => {
      for (;;) {
        const text = await page.$eval('#what', (e) => e.textContent);
        if (/^Loading… \d+(\.\d)? MB$/.test(text)) return;
        await sleep(100);
      }
    });
    await steps.run('the game starts and the bar goes', 120, () => log.next(/^INIT LOADING/, 120, mark));
    const widths = await page.evaluate(() => window.barWidths.map(parseFloat));
    const between = widths.filter((w) => w > 0 && w < 100);
    if (between.length < 2 || widths[widths.length - 1] !== 100)
      throw new Error(`the bar went ${widths.join('% ')}%`);
    if (await page.$eval('#loading', (e) => getComputedStyle(e).display !== 'none'))
      throw new Error('the loading screen stays over the game');
  },

  // A landscape screen shows the portrait game, 9:16, in the middle; turning the phone back
  // fills the screen again, the drawing buffer following the page's size.
  async 'a landscape screen shows a 9:16 column in the middle'({ page, log, steps, url }) {
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true,
                             hasTouch: true, isLandscape: true });
    const mark = log.mark();
    await page.goto(url);
    await steps.run('the game starts', 120, () => log.next(/^GDPR ACTIVATE PRIVACY/, 120, mark));
    // The page and SDL follow a resize within a few frames.
    const expect = (what, place) => steps.run(what, 30, async () => {
      let seen;
      for (const until = Date.now() + 20000; Date.now() < until; await sleep(200)) {
        seen = await page.evaluate(canvasPlace);
        if (Object.entries(place).every(([k, v]) => near(seen[k], v))) return;
      }
      throw new Error(`the canvas is at ${JSON.stringify(seen)}, not ${JSON.stringify(place)}`);
    });
    const column = 390 * 9 / 16;
    await expect('the landscape column', { left: (844 - column) / 2, top: 0, width: column, height: 390,
                                           bufferWidth: Math.round(column * 2), bufferHeight: 780 });
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true,
                             hasTouch: true });
    await expect('turned to portrait', { left: 0, top: 0, width: 390, height: 844,
                                         bufferWidth: 780, bufferHeight: 1688 });
  },

  // The link on the privacy window opens the policy in a new tab, from the build's own site.
  async 'the privacy policy link opens the policy page'({ browser, page, log, steps, url }) {
    const mark = log.mark();
    await page.goto(url);
    await steps.run('the privacy window', 120, () => log.next(/^GDPR ACTIVATE PRIVACY/, 120, mark));
    const opened = browser.waitForTarget((t) => t.url().endsWith('/privacy.html'), { timeout: 30000 });
    await steps.run('the link opens a tab', 40, async () => {
      while (!(await Promise.race([opened.then(() => true), sleep(2000).then(() => false)])))
        await tap(page, kPlaces.privacyLink);
    });
    const policy = await (await opened).page();
    await steps.run('the policy page loads', 30, async () => {
      await policy.waitForFunction(() => document.readyState === 'complete', { timeout: 30000 });
      const title = await policy.title();
      if (title !== 'Kestrelmark — Privacy Policy') throw new Error(`the tab shows "${title}"`);
    });
  },

  // A race pauses as soon as the page is hidden (another tab in front) and is still paused
  // when it comes back. The page's blur is kept from the game, so only the hiding can pause it.
  async 'the race pauses when the page is hidden'({ browser, page, log, steps, url }) {
    await page.evaluateOnNewDocument(() =>
      window.addEventListener('blur', (event) => event.stopImmediatePropagation(), true));
    let mark = log.mark();
    await page.goto(url);
    await steps.run('the privacy window', 120, () => log.next(/^GDPR ACTIVATE PRIVACY/, 120, mark));
    await steps.run('ACCEPT, START and the first hint', 120, async () => {
      while (!log.has(/^TUTORIAL HINT bike/, mark)) {
        await tap(page, log.has(/^LOADING ml/, mark) ? kPlaces.start : kPlaces.accept);
        await sleep(1500);
      }
      await tap(page, kPlaces.bike);
      await log.next(/^sound: play mode$/, 20, mark);
    });
    mark = log.mark();
    const other = await browser.newPage();
    await other.bringToFront();
    await steps.run('hidden, the game pauses', 20, async () => {
      if (await page.evaluate(() => document.visibilityState) !== 'hidden')
        throw new Error('the page is not hidden behind another tab');
      await log.next(/^GAME PAUSED$/, 20, mark);
    });
    await other.close();
    await page.bringToFront();
    await sleep(2000);
    if (log.has(/^GROUND TRIGGER HERO|^FINISH TRIGGER HERO/, mark))
      throw new Error('the race went on after the page came back');
    await steps.shoot('paused');
  },

  // A second tab of the same browser is refused while one plays, and opens once that one is
  // closed.
  async 'a second tab is refused while one plays'({ browser, page, log, steps, url }) {
    let mark = log.mark();
    await page.goto(url);
    await steps.run('the first tab plays', 120, () => log.next(/^INIT LOADING/, 120, mark));
    const second = await browser.newPage();
    const secondLog = new GameLog(second);
    await second.goto(url);
    await steps.run('the second tab is refused', 60, async () => {
      await second.waitForFunction(() => /already open in another tab/.test(
        document.getElementById('what').textContent), { timeout: 60000 });
      if (secondLog.has(/^INIT LOADING/)) throw new Error('the second tab started the game');
    });
    await page.close();
    const third = await browser.newPage();
    const thirdLog = new GameLog(third);
    mark = thirdLog.mark();
    await third.goto(url);
    await steps.run('once the first is closed, a new tab plays', 120,
                    () => thirdLog.next(/^INIT LOADING/, 120, mark));
  },
};

async function main() {
  const server = await serve(build);
  const url = server.url + '?verbose';
  let passed = 0;
  let failed = 0;
  for (const [name, check] of Object.entries(checks)) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrel-web-pages-'));
    const steps = new Steps(shots);
    let browser;
    try {
      let page;
      ({ browser, page } = await launch(profile, 2));
      steps.page = page;
      steps.log = new GameLog(page);
      await steps.run(name, 300, () => check({ browser, page, log: steps.log, steps, url }));
      console.log(`web: page check passed: ${name}`);
      passed++;
    } catch (error) {
      console.error(`web: page check failed: ${error.message}`);
      failed++;
    } finally {
      if (browser) await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  server.close();
  console.log(`web: page checks: ${passed} passed, ${failed} failed`);
  if (failed) process.exitCode = 1;
}

main();
