// The whole game in headless Chromium, played by touch as a new player would: accept the
// privacy window, tap START, switch modes where the tutorial's hand points, win Level 1, go on
// from the win page; then reload the page, and restart the browser, and find the progress kept.
// Prints the load time to the start page, the frame rate of the race and the sizes served.
//   node race.js BUILD_FOLDER
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve, launch, consoleLine } = require('./browser.js');

const build = path.resolve(process.argv[2] || 'build-web');
// Where things are on the 390 x 844 page, as fractions of its width and height.
const kAccept = [0.5, 0.715];
const kStart = [0.5, 0.915];
const kModeButtons = { bike: [0.22, 0.842], surf: [0.5, 0.842], glider: [0.78, 0.842] };
const kNoThanks = [0.5, 0.8];
// The tutorial's hand hangs over the button to press, between its label and the buttons.
const kHandBand = [0.72, 0.79];
const kHandHalfWidth = 0.07;
const kRaceSeconds = 240;

// The page keeps its last frame (so it can be read between frames) and counts its frames.
function watchFrames() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (type === 'webgl2') attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext.call(this, type, attributes);
  };
  window.framesShown = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    window.framesShown++;
    callback(t);
  });
}

// Which mode button the tutorial's hand is over, if any: the hand's dark outline in the band
// above a button.
function handOver(buttons, band, halfWidth) {
  const canvas = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const context = copy.getContext('2d');
  context.drawImage(canvas, 0, 0);
  let best = null;
  let bestShare = 0.02;
  for (const [mode, [x]] of Object.entries(buttons)) {
    const left = Math.round((x - halfWidth) * copy.width);
    const top = Math.round(band[0] * copy.height);
    const width = Math.round(2 * halfWidth * copy.width);
    const height = Math.round((band[1] - band[0]) * copy.height);
    const pixels = context.getImageData(left, top, width, height).data;
    let dark = 0;
    for (let i = 0; i < pixels.length; i += 4)
      if (pixels[i] < 60 && pixels[i + 1] < 60 && pixels[i + 2] < 90) dark++;
    const share = dark / (width * height);
    if (share > bestShare) {
      best = mode;
      bestShare = share;
    }
  }
  return best;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// KESTREL_WEB_SHOTS=FOLDER keeps a screenshot of each step, to see what went wrong.
async function shot(page, name) {
  if (process.env.KESTREL_WEB_SHOTS)
    await page.screenshot({ path: path.join(process.env.KESTREL_WEB_SHOTS, `${name}.png`) });
}

async function tap(page, [x, y]) {
  const size = page.viewport();
  await page.touchscreen.tap(Math.round(x * size.width), Math.round(y * size.height));
}

// Opens the game; resolves with the start page's level line and the seconds it took.
async function openGame(page, url) {
  const began = Date.now();
  const loaded = consoleLine(page, /^LOADING ml (\d+)/, 120);
  const privacy = consoleLine(page, /^GDPR ACTIVATE PRIVACY/, 120).catch(() => null);
  await page.goto(url);
  return { loaded, privacy, began };
}

// Taps where the hand points until the player crosses the finish; resolves with the modes
// tapped, how many switches the game made, the race's seconds and its frame rate.
async function playLevelOne(page) {
  const tapped = new Set();
  let switches = 0;
  page.on('console', (m) => {
    if (m.text() === 'sound: play mode') switches++;
  });
  const finished = consoleLine(page, /^FINISH TRIGGER HERO/, kRaceSeconds);
  let done = false;
  finished.then(() => { done = true; }, () => { done = true; });
  await tap(page, kStart);
  const raceBegan = Date.now();
  const framesBefore = await page.evaluate(() => window.framesShown);
  while (!done) {
    const mode = await page.evaluate(handOver, kModeButtons, kHandBand, kHandHalfWidth);
    if (mode) {
      await tap(page, kModeButtons[mode]);
      tapped.add(mode);
      await sleep(500);  // the hand moves on once the mode is taken
    }
    await sleep(250);
  }
  await finished;
  const seconds = (Date.now() - raceBegan) / 1000;
  const frames = (await page.evaluate(() => window.framesShown)) - framesBefore;
  return { tapped, switches, seconds, fps: frames / seconds };
}

function sizes() {
  const lines = [];
  for (const name of ['kestrelmark.wasm', 'kestrelmark.data', 'kestrelmark.js']) {
    const raw = fs.readFileSync(path.join(build, name));
    const gzipped = zlib.gzipSync(raw, { level: 9 }).length;
    lines.push(`${name} ${(raw.length / 1024).toFixed(0)} KiB (${(gzipped / 1024).toFixed(0)} KiB gzipped)`);
  }
  return lines.join(', ');
}

async function main() {
  const server = await serve(build);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrel-web-race-'));
  let browser;
  try {
    ({ browser } = await launch(profile).then(async (opened) => {
      await opened.page.evaluateOnNewDocument(watchFrames);
      const first = await openGame(opened.page, server.url + '?verbose');
      if (!(await first.privacy)) throw new Error('a new player saw no privacy window');
      await sleep(1000);
      await tap(opened.page, kAccept);
      const level = await first.loaded;
      if (level[1] !== '0') throw new Error(`a new player starts at level ${level[1]}`);
      console.log(`web: start page after ${((Date.now() - first.began) / 1000).toFixed(1)} s ` +
                  '(a new player, with the privacy window)');
      await sleep(2000);
      const race = await playLevelOne(opened.page);
      console.log(`web: Level 1 finished in ${race.seconds.toFixed(0)} s at ` +
                  `${race.fps.toFixed(1)} frames per second; tapped ${[...race.tapped].join(', ')}; ` +
                  `${race.switches} mode switches`);
      if (race.tapped.size < 2 || race.switches < 2)
        throw new Error('the race was finished without switching modes');
      const next = consoleLine(opened.page, /^LOADING ml (\d+)/, 60);
      for (let i = 0; i < 20 && !(await Promise.race([next.then(() => true), sleep(1500)])); ++i) {
        await shot(opened.page, `won-${i}`);
        await tap(opened.page, kNoThanks);
      }
      const after = await next;
      if (after[1] !== '1') throw new Error(`after the win the game loads level ${after[1]}`);
      await opened.page.evaluate(() => Module.savesIdle());
      // A reload: the save comes back from IndexedDB.
      const reloaded = await openGame(opened.page, server.url + '?verbose');
      const kept = await reloaded.loaded;
      console.log(`web: start page after a reload ${((Date.now() - reloaded.began) / 1000).toFixed(1)} s`);
      if (kept[1] !== '1') throw new Error(`after a reload the game is at level ${kept[1]}`);
      return opened;
    }));
    await browser.close();
    // And a browser restart with the same profile.
    const again = await launch(profile);
    browser = again.browser;
    const restarted = await openGame(again.page, server.url + '?verbose');
    const level = await restarted.loaded;
    if (level[1] !== '1') throw new Error(`after a browser restart the game is at level ${level[1]}`);
    console.log('web: progress kept across a reload and a browser restart');
    console.log(`web: served ${sizes()}`);
    console.log('web: race: 1 passed, 0 failed');
  } catch (error) {
    console.error(`web: race: ${error.message}`);
    console.log('web: race: 0 passed, 1 failed');
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main();
