// The whole game in headless Chromium, played by touch as a new player would: accept the
// privacy window, tap START, switch modes as the tutorial teaches, win Level 1, go on from the
// win page; then reload the page, and restart the browser, and find the next level and the
// coins kept. Every step is time-boxed; a failing one names itself and leaves a screenshot in
// KESTREL_WEB_SHOTS (default BUILD_FOLDER/race-shots).
//   node race.js BUILD_FOLDER
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve, launch } = require('./browser.js');
const { GameLog, Steps, sleep, kPlaces, tap } = require('./pageTest.js');

const build = path.resolve(process.argv[2] || 'build-web');
// The drawing buffer's cost decides the frame rate on a software rasteriser, and a loaded
// machine has little to spare: the race is drawn at device pixel ratio 1.
const kPixelRatio = 1;
// Real seconds a tapped mode has to be taken in (its sound plays) before the tap is repeated.
const kSwitchSeconds = 2;
const kRaceSeconds = 300;

// The page counts the frames it shows.
function countFrames() {
  window.framesShown = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    window.framesShown++;
    callback(t);
  });
}

// The player's save as the browser keeps it in IndexedDB (what a reload reads back).
function savedProfile() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => reject(new Error('the saves database cannot be opened'));
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        const key = keys.result.find((k) => String(k).endsWith('/myData.json'));
        if (!key) return resolve(null);
        const file = store.get(key);
        file.onsuccess = () => {
          const profile = JSON.parse(new TextDecoder().decode(file.result.contents));
          resolve({ mainLevel: profile.mainLevel, money: profile.money, allMoney: profile.allMoney });
        };
      };
    };
  });
}

// Plays Level 1 by the game's own lines, as a player plays by what the tutorial says and what
// comes up on the course: the hint names the button the next ground wants, the player taps it
// when that ground is reached and remembers it for the same ground later on. The first hint,
// at the start line, is to be followed at once ("TAP BIKE TO RIDE!"). Resolves when the
// player crosses the finish line.
async function playLevelOne(page, log) {
  const from = log.mark();
  const taught = new Map();
  const switches = [];
  let hinted = null;
  let current = null;
  let retry = null;

  async function take(mode, why) {
    clearTimeout(retry);
    if (mode === current) return;
    const mark = log.mark();
    await tap(page, kPlaces[mode]);
    switches.push(`${mode} (${why})`);
    current = mode;
    // The switch plays the mode sound; a tap that got lost is tapped once more.
    if (why === 'again') return;
    retry = setTimeout(() => {
      if (log.has(/^sound: play mode$/, mark) || finished || current !== mode) return;
      current = null;
      take(mode, 'again').catch(() => {});
    }, kSwitchSeconds * 1000);
  }

  let finished = false;
  const onLine = (line) => {
    let m;
    if ((m = /^TUTORIAL HINT (\w+)/.exec(line))) {
      if (switches.length === 0) return take(m[1], 'told to');
      hinted = m[1];
    } else if ((m = /^GROUND TRIGGER HERO (\w+)/.exec(line))) {
      if (hinted) taught.set(m[1], hinted);
      const mode = hinted || taught.get(m[1]);
      hinted = null;
      if (mode) return take(mode, m[1]);
    } else if (/ DIE$/.test(line)) {
      current = null;  // thrown off: on foot until the next tap
    }
  };
  const watch = (message) => {
    Promise.resolve(onLine(message.text())).catch((error) => console.error(`web: race: ${error.message}`));
  };
  page.on('console', watch);
  try {
    // A tap before the start page takes taps is lost: tapped again while no countdown starts.
    const began = Date.now();
    const framesBefore = await page.evaluate(() => window.framesShown);
    const countdown = log.next(/^sound: play light$|^TUTORIAL HINT/, kRaceSeconds, from);
    for (let i = 0; i < 5 && !log.has(/^sound: play light$|^TUTORIAL HINT/, from); ++i) {
      await tap(page, kPlaces.start);
      await Promise.race([countdown, sleep(10000)]);
    }
    await countdown;
    const lost = log.next(/^sound: play lose$/, kRaceSeconds, from).then(
      () => { throw new Error('Level 1 was lost before the finish line'); },
      () => new Promise(() => {}));
    await Promise.race([log.next(/^FINISH TRIGGER HERO/, kRaceSeconds, from), lost]);
    finished = true;
    const seconds = (Date.now() - began) / 1000;
    const frames = (await page.evaluate(() => window.framesShown)) - framesBefore;
    return { switches, seconds, fps: frames / seconds, taught };
  } finally {
    finished = true;
    clearTimeout(retry);
    page.off('console', watch);
  }
}

function sizes() {
  const lines = [];
  for (const name of ['kestrelmark.wasm', 'kestrelmark.data', 'kestrelmark.js']) {
    const raw = fs.readFileSync(path.join(build, name));
    const gzipped = zlib.gzipSync(raw, { level: 9 }).length;
    lines.push(`${name} ${raw.length} B (${gzipped} B gzipped)`);
  }
  return lines.join(', ');
}

// Opens the game; resolves once it has loaded a level, with the level's number.
async function openGame(page, log, url) {
  const mark = log.mark();
  await page.goto(url);
  return Number((await log.next(/^LOADING ml (\d+)/, 120, mark))[1]);
}

async function main() {
  const server = await serve(build);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrel-web-race-'));
  const steps = new Steps(process.env.KESTREL_WEB_SHOTS || path.join(build, 'race-shots'));
  const url = server.url + '?verbose';
  let browser;
  try {
    let page;
    let log;
    const open = async () => {
      ({ browser, page } = await launch(profile, kPixelRatio));
      log = new GameLog(page);
      steps.page = page;
      steps.log = log;
      await page.evaluateOnNewDocument(countFrames);
    };
    await steps.run('open the browser', 60, open);

    await steps.run('a new player sees the privacy window', 120, async () => {
      const mark = log.mark();
      await page.goto(url);
      await log.next(/^GDPR ACTIVATE PRIVACY/, 120, mark);
    });
    let began = Date.now();
    await steps.run('ACCEPT by touch loads Level 1', 60, async () => {
      const mark = log.mark();
      const loaded = log.next(/^LOADING ml (\d+)/, 60, mark);
      // The window fades in; taps go on until the level loads.
      while (!log.has(/^LOADING ml/, mark)) {
        await tap(page, kPlaces.accept);
        await Promise.race([loaded, sleep(1500)]);
      }
      const level = Number((await loaded)[1]);
      if (level !== 0) throw new Error(`a new player starts at level index ${level}`);
      await log.next(/^PROGRESSION sceneName Level 1$/, 60, mark);
    });
    console.log(`web: start page ${((Date.now() - began) / 1000).toFixed(1)} s after ACCEPT`);
    await sleep(1500);  // the start page settles

    const race = await steps.run('win Level 1 by touch', kRaceSeconds + 30, () => playLevelOne(page, log));
    console.log(`web: Level 1 finished in ${race.seconds.toFixed(0)} s at ${race.fps.toFixed(1)} ` +
                `frames per second; taps: ${race.switches.join(', ')}`);
    if (race.switches.length < 3) throw new Error('the finish was reached without switching modes');

    const won = await steps.run('the win page, NO THANKS, and the next level loads', 120, async () => {
      const mark = log.mark();
      const next = log.next(/^LOADING ml (\d+)/, 120, mark);
      // The race is decided two seconds after the finish blocks; the lose page has its sound.
      await sleep(3000);
      while (!log.has(/^LOADING ml/, mark)) {
        if (log.has(/^sound: play lose$/, mark)) throw new Error('Level 1 was lost');
        await tap(page, kPlaces.noThanks);
        await Promise.race([next, sleep(1500)]);
      }
      const level = Number((await next)[1]);
      if (level !== 1) throw new Error(`after the win the game loads level index ${level}`);
      await page.evaluate(() => Module.savesIdle());
      const saved = await page.evaluate(savedProfile);
      if (!saved || saved.mainLevel !== 1 || !(saved.allMoney > 0))
        throw new Error(`the save after the win holds ${JSON.stringify(saved)}`);
      return saved;
    });
    console.log(`web: won Level 1; saved ${JSON.stringify(won)}; the log: ${steps.keepLog('race')}`);

    const kept = async (what) => {
      const saved = await page.evaluate(savedProfile);
      if (JSON.stringify(saved) !== JSON.stringify(won))
        throw new Error(`after ${what} the save holds ${JSON.stringify(saved)}, not ${JSON.stringify(won)}`);
    };
    began = Date.now();
    await steps.run('a reload comes back at the next level', 120, async () => {
      const level = await openGame(page, log, url);
      if (level !== 1) throw new Error(`after a reload the game is at level index ${level}`);
      await kept('a reload');
    });
    console.log(`web: start page ${((Date.now() - began) / 1000).toFixed(1)} s after a reload`);

    await steps.run('a browser restart comes back at the next level', 180, async () => {
      await browser.close();
      browser = null;
      await open();
      const level = await openGame(page, log, url);
      if (level !== 1) throw new Error(`after a browser restart the game is at level index ${level}`);
      await kept('a browser restart');
    });
    console.log('web: the next level and the coins kept across a reload and a browser restart');
    console.log(`web: served ${sizes()}`);
    console.log('web: race: 1 passed, 0 failed');
  } catch (error) {
    console.error(`web: race: ${error.message}`);
    console.log('web: race: 0 passed, 1 failed');
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main();
