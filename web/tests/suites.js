// The wasm test binaries: both at once under node first. Node has no page, so a test that
// opens a window fails there ("window: no video: no page to draw on"); those tests run once
// more in headless Chromium, which draws through WebGL2, and must pass there.
//   node suites.js BUILD_FOLDER
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('./browser.js');

const build = path.resolve(process.argv[2] || 'build-web');
// What the browser's file system and process model do not have; each is a native test of the
// operating system underneath.
const kNotInTheBrowser = [
  'AtomicWrite.FailureLeavesTheOldFileIntact',  // no file size limit (setrlimit)
  'FilesTest.OnlyRegularFilesUpToTheLimitAreRead',  // no FIFOs
  'FilesTest.AFolderIsLockedForOneHolderAtATime',  // flock always succeeds; the page locks
  'myDataFuncTest.WhatIsNoRegularFileOfASaveSizeIsKeptAsideWithoutBeingRead',  // no FIFOs
  'myDataFuncTest.DataFolderThatCannotBeWrittenStillStartsFromDefaultData',  // no permissions
  'RenderFixture.ScreenshotWritesAPngOrSaysWhyNot',  // its unwritable /proc is writable here
  // No /proc/self/exe to key icons.cache by: the browser draws the icons at every start.
  'ModelIconCache.*',
  // SDL's dummy audio device plays on a thread of its own; the browser build has no threads.
  'audio.ADeviceOpenedInTheBackgroundGetsTheRequestsMadeWhileItOpened',
];
// The good driver's race and every wrong style's on levels 2 to 30: about ten seconds a level
// under node, most of the suite's time, and every CI run races them natively, in the sanitizer
// stage and in the main suite. Level 1's stays: one level is still raced whole in wasm.
const kRacedNativelyOnly = ['2*', '3*', '4', '5', '6', '7', '8', '9', '1?'].map(
  (level) => `Progression/levelTeaches.TheGoodDriverWinsAndEveryWrongStyleLoses/Level_${level}`);
const kNodeSeconds = 900;
const kBrowserSeconds = 900;

function failedIn(output) {
  return [...output.matchAll(/^\[  FAILED  \] (\S+) \(/gm)].map((m) => m[1]);
}

// Resolves with the names of the tests that failed (those that need a page).
function runUnderNode(suite) {
  const began = Date.now();
  const skipped = [...kNotInTheBrowser, ...kRacedNativelyOnly];
  const child = spawn('node', ['--no-experimental-fetch', `${suite}_tests.js`, '--gtest_brief=1',
                               `--gtest_filter=-${skipped.join(':')}`], { cwd: build });
  let output = '';
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.on('data', (chunk) => { output += chunk; });
  const timer = setTimeout(() => child.kill('SIGKILL'), kNodeSeconds * 1000);
  return new Promise((resolve, reject) => child.on('close', (status, signal) => {
    clearTimeout(timer);
    const seconds = ((Date.now() - began) / 1000).toFixed(1);
    const ran = /\[==========\] (\d+) tests? from/.exec(output);
    if (!ran) {
      process.stdout.write(output);
      reject(new Error(signal === 'SIGKILL'
        ? `${suite}_tests ran past its limit of ${kNodeSeconds} s under node`
        : `${suite}_tests did not finish under node (exit ${status}${signal ? `, ${signal}` : ''})`));
      return;
    }
    const failed = failedIn(output);
    console.log(`web: ${suite}_tests under node: ${ran[1]} tests in ${seconds} s, ` +
                `${failed.length} need a page`);
    resolve(failed);
  }));
}

async function runInChromium(server, page, suite, tests) {
  const began = Date.now();
  await page.goto(`${server.url}suite.html?suite=${suite}&filter=${tests.join(':')}`);
  await page.waitForFunction(() => window.testExit !== undefined,
                             { timeout: kBrowserSeconds * 1000, polling: 500 });
  const exit = await page.evaluate(() => window.testExit);
  const output = (await page.evaluate(() => window.testOutput)).join('\n');
  const failed = failedIn(output);
  const seconds = ((Date.now() - began) / 1000).toFixed(1);
  console.log(`web: ${suite}_tests in Chromium: ${tests.length} tests in ${seconds} s, ` +
              `${failed.length} failed`);
  if (exit !== 0) console.log(output);
  return exit === 0 ? [] : (failed.length ? failed : [`${suite}_tests (exit ${exit})`]);
}

async function main() {
  const [engine, game] = await Promise.all([runUnderNode('engine'), runUnderNode('game')]);
  const pageTests = { engine, game };
  const server = await serve(build);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrel-web-profile-'));
  // The tests measure their windows in pixels, as the native offscreen driver makes them.
  const { browser, page } = await launch(profile, 1);
  const failed = [];
  try {
    for (const suite of Object.keys(pageTests))
      if (pageTests[suite].length)
        failed.push(...await runInChromium(server, page, suite, pageTests[suite]));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const total = pageTests.engine.length + pageTests.game.length;
  console.log(`web: page tests: ${total - failed.length} passed, ${failed.length} failed`);
  for (const name of failed) console.log(`web: FAILED ${name}`);
  process.exitCode = failed.length ? 1 : 0;
}

main().catch((error) => {
  console.error(`web: ${error.message}`);
  process.exitCode = 1;
});
