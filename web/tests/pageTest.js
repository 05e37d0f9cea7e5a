// What the game's browser tests share: the game's log lines read from its page (the page runs
// with ?verbose, so every line reaches the console), waited for from a mark on; the steps of a
// test, each time-boxed, leaving a screenshot of the page when one fails; and taps on the
// game's buttons.
'use strict';
const fs = require('fs');
const path = require('path');

class GameLog {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    this.stopped = null;
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.stop(`the page threw: ${error.message || error}`));
  }

  add(line) {
    this.lines.push(line);
    if (/^Aborted\(|^The game stopped/.test(line)) this.stop(line);
    for (const waiter of [...this.waiters]) waiter.check();
  }

  stop(why) {
    this.stopped = why;
    for (const waiter of [...this.waiters]) waiter.check();
  }

  // Where the next line will be; waits from a mark see only the lines after it.
  mark() {
    return this.lines.length;
  }

  // Resolves with the match of the first line from `from` on that matches; fails when the game
  // stops, or after the seconds given.
  next(pattern, seconds, from = this.mark()) {
    return new Promise((resolve, reject) => {
      const waiter = {
        check: () => {
          for (let i = from; i < this.lines.length; ++i) {
            const match = pattern.exec(this.lines[i]);
            if (match) return done(() => resolve(match));
          }
          from = this.lines.length;
          if (this.stopped) done(() => reject(new Error(this.stopped)));
        },
      };
      const timer = setTimeout(() => done(() =>
        reject(new Error(`no log line like ${pattern} within ${seconds} s`))), seconds * 1000);
      timer.unref();  // a wait nobody needs any more keeps nothing running
      const done = (settle) => {
        clearTimeout(timer);
        this.waiters = this.waiters.filter((w) => w !== waiter);
        settle();
      };
      this.waiters.push(waiter);
      waiter.check();
    });
  }

  // Whether a line like that came from `from` on.
  has(pattern, from = 0) {
    return this.lines.slice(from).some((line) => pattern.test(line));
  }
}

// Runs the steps of one test: each has a name and a time box; the first that fails throws an
// error naming it, after a screenshot of the page and the game's log so far into the shots
// folder.
class Steps {
  constructor(shots) {
    this.shots = shots;
    this.page = null;
    this.log = null;
  }

  async run(name, seconds, work) {
    let timer;
    const timeBox = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`not done within ${seconds} s`)), seconds * 1000);
    });
    try {
      return await Promise.race([work(), timeBox]);
    } catch (error) {
      const shot = await this.shoot(name);
      throw new Error(`step "${name}" failed: ${error.message}` + (shot ? ` (screenshot ${shot})` : ''));
    } finally {
      clearTimeout(timer);
    }
  }

  // Keeps the game's log so far in the shots folder.
  keepLog(name) {
    if (!this.log) return null;
    fs.mkdirSync(this.shots, { recursive: true });
    const file = path.join(this.shots, `${name.replace(/[^A-Za-z0-9]+/g, '-')}.log`);
    fs.writeFileSync(file, this.log.lines.join('\n') + '\n');
    return file;
  }

  async shoot(name) {
    if (!this.page) return null;
    try {
      fs.mkdirSync(this.shots, { recursive: true });
      this.keepLog(name);
      const file = path.join(this.shots, `${name.replace(/[^A-Za-z0-9]+/g, '-')}.png`);
      await Promise.race([this.page.screenshot({ path: file }),
                          new Promise((resolve, reject) => setTimeout(reject, 20000))]);
      return file;
    } catch {
      return null;
    }
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where the game's buttons are on a portrait page, as fractions of its width and height.
const kPlaces = {
  accept: [0.5, 0.715],
  privacyLink: [0.5, 0.625],
  start: [0.5, 0.915],
  bike: [0.22, 0.842],
  surf: [0.5, 0.842],
  plane: [0.78, 0.842],
  noThanks: [0.5, 0.8],
};

// A finger's tap there, as the page's touch events.
async function tap(page, [x, y]) {
  const size = page.viewport();
  await page.touchscreen.tap(Math.round(x * size.width), Math.round(y * size.height));
}

module.exports = { GameLog, Steps, sleep, kPlaces, tap };
