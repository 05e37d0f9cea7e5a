// What the browser tests share: the build folder served on a free loopback port, and the
// system's Chromium, headless, drawing WebGL2 on its software rasteriser.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };

// Serves the folder's own files (nothing above it) on 127.0.0.1; resolves to its address.
function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() })));
}

// A phone-sized page (portrait, touch; device pixel ratio 2 unless told). userDataDir keeps
// IndexedDB across launches, as a browser restart would.
async function launch(userDataDir, pixelRatio = 2) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: pixelRatio, isMobile: true,
                           hasTouch: true });
  return { browser, page };
}

// Resolves with the first console line that matches, or fails after the timeout.
function consoleLine(page, pattern, seconds) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      page.off('console', listen);
      reject(new Error(`no console line like ${pattern} within ${seconds} s`));
    }, seconds * 1000);
    function listen(message) {
      const match = pattern.exec(message.text());
      if (!match) return;
      clearTimeout(timer);
      page.off('console', listen);
      resolve(match);
    }
    page.on('console', listen);
  });
}

module.exports = { serve, launch, consoleLine };
