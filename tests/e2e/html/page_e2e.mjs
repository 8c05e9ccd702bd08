// The real page in Debian's Chromium, driven by playwright-core as a person uses it: a ROM opened
// through the page's file chooser, stepped, the region switched, saved, and the saved bytes read
// back; the error box and the About box; the keyboard; the names in Chromium's accessibility
// tree; no request beyond the page's own host; and a start without the network once installed.
//   node page_e2e.mjs PAGE_FOLDER WORK_FOLDER PLAYWRIGHT_FOLDER [CHROMIUM]
// Exits 77 (skipped) with the reason when playwright-core could not be installed.

import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import {check, finish, playwright} from './page_checks.mjs';
import {chromiumEnvironment} from '../../support/chromium.mjs';

const [pageFolder, workFolder, playwrightFolder, chromiumPath = '/usr/bin/chromium'] =
    process.argv.slice(2);
const {chromium} = playwright(playwrightFolder);

const kOffsetU = 9022;
const kOffsetE = 8993;
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.woff': 'font/woff', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The page's folder as a static file server serves it, and every request it was asked for.
function serve(folder) {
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
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({server, asked})));
}

function romWith(size, tables) {
  const bytes = crypto.randomBytes(size);
  for (const [offset, values] of tables) bytes.set(values, offset);
  return bytes;
}

fs.rmSync(workFolder, {recursive: true, force: true});
fs.mkdirSync(workFolder, {recursive: true});
const {server} = await serve(path.resolve(pageFolder));
const origin = `http://127.0.0.1:${server.address().port}`;
const flags = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--no-first-run'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

async function launch(profile) {
  return chromium.launchPersistentContext(path.join(workFolder, profile), {
    executablePath: chromiumPath, headless: true, args: flags, acceptDownloads: true,
    downloadsPath: path.join(workFolder, 'downloads'), viewport: {width: 800, height: 600},
    env: chromiumEnvironment(workFolder),
  });
}


// Reads the six value displays, Level 1 first.
const times = (page) => page.$$eval('[role=meter]', (all) => all.map((e) => e.textContent));
const focusedName = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e ? e.getAttribute('aria-label') || e.closest('label, button')?.textContent || e.tagName : '';
});
const button = (page, name) => page.getByRole('button', {name, exact: true});

async function openRom(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), button(page, 'Open ROM...').click()]);
  await chooser.setFiles(file);
}

async function boxShown(page) {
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

const context = await launch('profile');
const page = context.pages()[0] || await context.newPage();
const offHost = [];
page.on('request', (request) => { if (!request.url().startsWith(origin)) offHost.push(request.url()); });
// A browser without the File System Access API (Firefox, Safari), as far as the page can tell:
// Chromium's own picker cannot be answered from DevTools, its file input can.
await page.addInitScript(() => { delete window.showOpenFilePicker; });
await page.goto(origin + '/');
await page.locator('.vw-window').waitFor();

await check('the frame is captioned Vellmark and the page says once how Save ROM saves', async () => {
  assert.equal(await page.locator('.vw-window .vw-caption').textContent(), 'Vellmark');
  assert.equal(await page.title(), 'Vellmark');
  assert.match(await page.locator('.vellmark-note').textContent(), /download/);
  assert.deepEqual(await times(page), ['5', '5', '5', '5', '5', '5']);
  assert.equal(await button(page, 'Save ROM').isDisabled(), true);
});

await check('the keyboard: first focus, Tab, Enter, Space, arrows and nothing on Escape', async () => {
  assert.equal(await focusedName(page), 'Lower Level 1 time');
  await page.keyboard.press('Enter');  // 5 is not lowered
  assert.deepEqual(await times(page), ['5', '5', '5', '5', '5', '5']);
  await page.keyboard.press('Tab');
  assert.equal(await focusedName(page), 'Raise Level 1 time');
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  assert.equal((await times(page))[0], '15');
  await page.keyboard.press('Escape');
  assert.equal((await times(page))[0], '15');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');  // wraps to the check box
  assert.equal(await focusedName(page), 'ROM U/ ROM E');
  await page.keyboard.press('ArrowRight');  // and on round to the first step button
  assert.equal(await focusedName(page), 'Lower Level 1 time');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await focusedName(page), 'About...');
  // From the last step button the arrows stop on the value displays.
  await button(page, 'Raise Level 6 time').focus();
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), '15');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('dialog[open]').count(), 0);
});

await check("Chromium's accessibility tree names every control as the desktop's do", async () => {
  const client = await context.newCDPSession(page);
  const {nodes} = await client.send('Accessibility.getFullAXTree');
  const named = (role) => nodes.filter((n) => n.role?.value === role && !n.ignored).map((n) => n.name?.value);
  const buttons = named('button');
  for (let level = 1; level <= 6; ++level)
    for (const what of ['Lower', 'Raise']) assert.ok(buttons.includes(`${what} Level ${level} time`), what + level);
  for (const name of ['Open ROM...', 'Save ROM', 'About...']) assert.ok(buttons.includes(name), name);
  assert.deepEqual(named('checkbox'), ['ROM U/ ROM E']);
  assert.ok(named('group').includes('Time (sec)'));
  // A value display: what it is of as its name, the time as its value.
  const described = nodes.filter((n) => n.description?.value === 'Level 2 time in seconds');
  assert.equal(described.length, 1);
  assert.equal(described[0].name?.value, 'Level 2 time');
  assert.equal(String(described[0].value?.value), '5');
  await client.detach();
});

const original = romWith(16 * 1024, [[kOffsetU, [60, 55, 70, 80, 90, 95]], [kOffsetE, [1, 2, 3, 4, 5, 6]]]);
const romPath = path.join(workFolder, 'Marble Madness (U).nes');
fs.writeFileSync(romPath, original);

await check('open, step, switch the region, save: the download holds the six bytes at (E)', async () => {
  await openRom(page, romPath);
  // Each byte is read, and shown, one after the other.
  await page.waitForFunction(() => [...document.querySelectorAll('[role=meter]')].pop().textContent === '95');
  assert.deepEqual(await times(page), ['60', '55', '70', '80', '90', '95']);
  await button(page, 'Raise Level 3 time').click();
  await button(page, 'Lower Level 1 time').click();
  await button(page, 'Raise Level 6 time').click();  // 95 stays
  await page.getByRole('checkbox', {name: 'ROM U/ ROM E'}).click();
  assert.equal(await page.getByText('Marble Madness (E)', {exact: true}).count(), 1);
  const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Save ROM').click()]);
  assert.equal(download.suggestedFilename(), 'Marble Madness (U).nes');
  const saved = path.join(workFolder, 'saved.nes');
  await download.saveAs(saved);
  const expected = Buffer.from(original);
  expected.set([55, 55, 75, 80, 90, 95], kOffsetE);
  assert.ok(Buffer.from(fs.readFileSync(saved)).equals(expected), 'the saved ROM differs');
  assert.ok(fs.readFileSync(romPath).equals(original), 'the chosen file was changed');
});

await check('a chooser answered with no file changes nothing', async () => {
  const before = await times(page);
  await openRom(page, []);
  await page.waitForTimeout(200);
  assert.deepEqual(await times(page), before);
  assert.equal(await page.locator('dialog[open]').count(), 0);
  assert.equal(await page.locator('.vw-window').evaluate((w) => w.inert), false);
});

await check('the error box: a short file, then a file gone before saving', async () => {
  const shortPath = path.join(workFolder, 'short.nes');
  fs.writeFileSync(shortPath, Buffer.alloc(9025, 7));
  await page.getByRole('checkbox', {name: 'ROM U/ ROM E'}).click();  // back to (U)
  await openRom(page, shortPath);
  const box = await boxShown(page);
  assert.deepEqual(box, {role: 'alertdialog', title: 'Vellmark', text: 'Read beyond end of file.', icon: 1,
                         buttons: ['OK'], okFocused: true});
  await page.keyboard.press('Enter');
  await page.locator('dialog').waitFor({state: 'detached'});
  await page.waitForFunction(() => document.querySelector('[role=meter]').textContent === '7');
  // At (U) 9022 to 9024 lie inside the file, the rest beyond its end.
  assert.deepEqual(await times(page), ['7', '7', '7', '0', '0', '0']);
  fs.rmSync(shortPath);
  await button(page, 'Save ROM').click();
  assert.equal((await boxShown(page)).text, 'File not found.');
  await page.keyboard.press('Escape');
  await page.locator('dialog').waitFor({state: 'detached'});
  assert.equal(await focusedName(page), 'Save ROM');
});

await check('the About box is captioned with the title and has no icon', async () => {
  await button(page, 'About...').click();
  const box = await boxShown(page);
  assert.equal(box.role, 'dialog');
  assert.equal(box.title, 'Vellmark');
  assert.equal(box.icon, 0);
  assert.deepEqual(box.buttons, ['OK']);
  const lines = box.text.split('\n');
  assert.equal(lines.length, 6);
  assert.equal(lines[0], 'Vellmark  version 1.00');
  await page.keyboard.press('Enter');
  await page.locator('dialog').waitFor({state: 'detached'});
});

await check('installable, and it starts again without the network', async () => {
  const client = await context.newCDPSession(page);
  const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await page.locator('.vw-window').waitFor();
  assert.deepEqual(await times(page), ['5', '5', '5', '5', '5', '5']);
  await context.setOffline(false);
});

await check('no request went beyond the page\'s own host', async () => {
  assert.deepEqual(offHost, []);
});

await context.close();
server.close();
fs.rmSync(workFolder, {recursive: true, force: true});
finish();
