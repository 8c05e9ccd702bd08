// What the page's end-to-end tests share: their arguments, playwright-core from the build folder
// (exit 77, skipped, with the reason where it could not be installed), Debian's Chromium with a
// fresh profile in the work folder, a static server of a folder, the checks and their report.
//   node TEST.mjs PAGE_FOLDER WORK_FOLDER PLAYWRIGHT_FOLDER [CHROMIUM] [MORE...]

import {createRequire} from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import {chromiumEnvironment} from '../../support/chromium.mjs';

const [pageFolder, workFolder, playwrightFolder, chromiumPath = '/usr/bin/chromium', ...more] =
    process.argv.slice(2);
export {pageFolder, workFolder, more};

const unavailable = path.join(playwrightFolder, 'unavailable');
if (fs.existsSync(unavailable)) {
  console.log('skipped: ' + fs.readFileSync(unavailable, 'utf8').trim());
  process.exit(77);
}
export const {chromium} = createRequire(path.resolve(playwrightFolder, 'x.js'))('playwright-core');

fs.rmSync(workFolder, {recursive: true, force: true});
fs.mkdirSync(workFolder, {recursive: true});

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.woff': 'font/woff', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A folder as a static file server serves it, on a host of 127.0.0.0/8, and every request it was
// asked for.
export function serve(folder, host = '127.0.0.1') {
  const asked = [];
  const server = http.createServer((request, response) => {
    asked.push(request.url);
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, host, () => resolve({
    server, asked, origin: `http://${host}:${server.address().port}`,
  })));
}

const flags = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--no-first-run'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

// A browser of its own profile in the work folder, its downloads there too.
export function launch(profile, options = {}) {
  return chromium.launchPersistentContext(path.join(workFolder, profile), {
    executablePath: chromiumPath, headless: true, args: flags, acceptDownloads: true,
    downloadsPath: path.join(workFolder, 'downloads'), viewport: {width: 800, height: 600},
    env: chromiumEnvironment(workFolder), ...options,
  });
}

// A browser of its own for one check: its page to body(page), then closed.
export async function inBrowser(profile, options, body) {
  const context = await launch(profile, options);
  try {
    return await body(context.pages()[0] || await context.newPage());
  } finally {
    await context.close();
  }
}

const failures = [];
export async function check(what, body) {
  try {
    await body();
    console.log('ok: ' + what);
  } catch (error) {
    failures.push(what);
    console.log('FAILED: ' + what + '\n' + (error.stack || error));
  }
}

// Leaves nothing in the work folder and exits with the checks' outcome.
export function finish() {
  fs.rmSync(workFolder, {recursive: true, force: true});
  if (failures.length) {
    console.log(`${failures.length} failed: ${failures.join('; ')}`);
    process.exit(1);
  }
  console.log('all passed');
}

export const button = (page, name) => page.getByRole('button', {name, exact: true});

// The box that is up: its parts as a person sees them.
export async function boxShown(page) {
  const box = page.locator('dialog[open]');
  await box.waitFor();
  return {
    role: await box.getAttribute('role'),
    title: await box.locator('.vw-caption').textContent(),
    text: await box.locator('p').textContent(),
    icon: await box.locator('.vw-stop').count(),
    buttons: await box.locator('button').allTextContents(),
    okFocused: await box.evaluate((d) => document.activeElement === d.querySelector('button')),
  };
}
