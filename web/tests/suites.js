// The wasm test binaries: each whole under node first. Node has no page, so a test that opens
// a window fails there ("window: no video: no page to draw on"); those tests run once more in
// headless Chromium, which draws through WebGL2, and must pass there.
//   node suites.js BUILD_FOLDER
'use strict';
const { spawnSync } = require('child_process');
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
];
const kBrowserSeconds = 900;

function failedIn(output) {
  return [...output.matchAll(/^\[  FAILED  \] (\S+) \(/gm)].map((m) => m[1]);
}

function runUnderNode(suite) {
  const began = Date.now();
  const run = spawnSync('node', ['--no-experimental-fetch', `${suite}_tests.js`, '--gtest_brief=1',
                                 `--gtest_filter=-${kNotInTheBrowser.join(':')}`],
                        { cwd: build, encoding: 'utf8', maxBuffer: 1 << 28 });
  const seconds = ((Date.now() - began) / 1000).toFixed(1);
  const output = run.stdout + run.stderr;
  const failed = failedIn(output);
  const ran = /\[==========\] (\d+) tests? from/.exec(output);
  if (!ran) {
    process.stdout.write(output);
    throw new Error(`${suite}_tests did not finish under node (exit ${run.status})`);
  }
  console.log(`web: ${suite}_tests under node: ${ran[1]} tests in ${seconds} s, ` +
              `${failed.length} need a page`);
  return failed;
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
  const pageTests = { engine: runUnderNode('engine'), game: runUnderNode('game') };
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
