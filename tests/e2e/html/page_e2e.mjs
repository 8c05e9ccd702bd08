// The real page in Debian's Chromium, driven by playwright-core as a person uses it: a ROM opened
// through the page's file chooser, stepped, the region switched, saved, and the saved bytes read
// back; the error box and the About box; the keyboard; the names in Chromium's accessibility
// tree and the region's change read out; no request beyond the page's own host, which the page's
// policy holds it to; a start without the network once installed; and no test hook in the
// program users get.
//   node page_e2e.mjs PAGE_FOLDER WORK_FOLDER PLAYWRIGHT_FOLDER [CHROMIUM]

import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import {boxShown, button, check, finish, launch, pageFolder, serve, workFolder} from './page_support.mjs';

const kOffsetU = 9022;
const kOffsetE = 8993;

function romWith(size, tables) {
  const bytes = crypto.randomBytes(size);
  for (const [offset, values] of tables) bytes.set(values, offset);
  return bytes;
}

const {server, origin} = await serve(path.resolve(pageFolder));

// Reads the six value displays, Level 1 first.
const times = (page) => page.$$eval('[role=meter]', (all) => all.map((e) => e.textContent));
const focusedName = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e ? e.getAttribute('aria-label') || e.closest('label, button')?.textContent || e.tagName : '';
});

// The program's WebAssembly, whatever version the page asks for.
const isProgramWasm = (url) => url.pathname.endsWith('.wasm');

// Waits for the program's own window, which takes the place of the page's shell once it runs.
const programWindow = (page) => page.locator('.vw-window:not(.vw-shell)').waitFor();

async function openRom(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), button(page, 'Open ROM...').click()]);
  await chooser.setFiles(file);
}

await check('the window shows before the program runs, as the program draws it, and keeps its clicks', async () => {
  const early = await launch('shell-profile', {serviceWorkers: 'block'});
  try {
    const page = early.pages()[0] || await early.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route(isProgramWasm, async (route) => { await held; await route.continue(); });
    await page.goto(origin + '/', {waitUntil: 'domcontentloaded'});
    const shell = page.locator('.vw-shell');
    await shell.waitFor();
    const shown = await shell.innerText();
    for (const caption of ['Time (sec)', 'Level 1', 'Level 6', 'Open ROM...', 'Save ROM', 'About...',
                           'Marble Madness (U)', 'ROM U/ ROM E'])
      assert.ok(shown.includes(caption), caption + ' is not in ' + JSON.stringify(shown));
    const drawnBefore = await shell.screenshot();
    const placedBefore = await shell.boundingBox();
    await button(page, 'Raise Level 1 time').click();
    await button(page, 'Raise Level 1 time').click();
    await page.getByText('ROM U/ ROM E').click();
    assert.equal(await page.locator('.vw-shell input[type=checkbox]').isChecked(), false);
    release();
    await programWindow(page);
    assert.equal(await page.locator('.vw-shell').count(), 0);
    assert.deepEqual(await times(page), ['15', '5', '5', '5', '5', '5']);
    assert.ok((await page.locator('.vw-window').innerText()).includes('Marble Madness (E)'));
    // The program's own window, unfocused, is the shell to the pixel, and in the same place,
    // also where the page is too small for the designed place.
    await page.route(isProgramWasm, (route) => route.continue());
    await page.reload();
    await programWindow(page);
    await page.evaluate(() => document.activeElement.blur());
    assert.ok(drawnBefore.equals(await page.locator('.vw-window').screenshot()),
              'the shell is not drawn as the program draws its window');
    assert.deepEqual(await page.locator('.vw-window').boundingBox(), placedBefore);
    await page.setViewportSize({width: 500, height: 400});
    await page.reload();
    await programWindow(page);
    const placedNearer = await page.locator('.vw-window').boundingBox();
    await page.route(isProgramWasm, () => {});
    await page.reload({waitUntil: 'domcontentloaded'});
    assert.deepEqual(await page.locator('.vw-shell').boundingBox(), placedNearer);
    // Narrower than the window, where the program scales it down, the shell is not shown.
    await page.setViewportSize({width: 340, height: 300});
    assert.equal(await page.locator('.vw-shell').isVisible(), false);
  } finally {
    await early.close();
  }
});

const context = await launch('profile');
const page = context.pages()[0] || await context.newPage();
const offHost = [];
page.on('request', (request) => { if (!request.url().startsWith(origin)) offHost.push(request.url()); });
const policyRefusals = [];
page.on('console', (message) => {
  if (/Content Security Policy/.test(message.text())) policyRefusals.push(message.text());
});
// A browser without the File System Access API (Firefox, Safari), as far as the page can tell:
// Chromium's own picker cannot be answered from DevTools, its file input can. What the page's
// policy refuses is kept for the checks.
await page.addInitScript(() => {
  delete window.showOpenFilePicker;
  window.refused = [];
  document.addEventListener('securitypolicyviolation', (event) => window.refused.push(event.effectiveDirective));
});
await page.goto(origin + '/');
await programWindow(page);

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
  // The region's label is read out as it changes; the value displays are read when asked for,
  // not at every step.
  const live = async (selector) => {
    const {result} = await client.send('Runtime.evaluate', {expression: `document.querySelector('${selector}')`});
    const {nodes: [node]} = await client.send('Accessibility.getPartialAXTree',
                                              {objectId: result.objectId, fetchRelatives: false});
    return (node.properties || []).find((p) => p.name === 'live')?.value.value;
  };
  const region = await page.getByText('Marble Madness (U)', {exact: true}).getAttribute('data-handle');
  assert.equal(await live(`[data-handle="${region}"]`), 'polite');
  assert.equal(await live('[role=meter]'), undefined);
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
  await programWindow(page);
  assert.deepEqual(await times(page), ['5', '5', '5', '5', '5', '5']);
  await context.setOffline(false);
});

await check('no request went beyond the page\'s own host', async () => {
  assert.deepEqual(offHost, []);
});

await check("the page's policy refused nothing the page does, and refuses another host", async () => {
  assert.deepEqual(policyRefusals, []);
  assert.deepEqual(await page.evaluate(() => window.refused), []);
  const other = await serve(workFolder, '127.0.0.2');
  const outcome = await page.evaluate(async (elsewhere) => {
    const fetched = await fetch(elsewhere + '/asked.txt').then(() => 'fetched', () => 'refused');
    const image = await new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve('shown');
      img.onerror = () => resolve('refused');
      img.src = elsewhere + '/asked.png';
    });
    // A script the page did not ship, written into it: not run.
    const script = document.createElement('script');
    script.textContent = 'window.ranUnshipped = true;';
    document.head.append(script);
    await new Promise((resolve) => setTimeout(resolve, 100));
    return {fetched, image, ran: window.ranUnshipped === true, refused: window.refused};
  }, other.origin);
  other.server.close();
  assert.deepEqual(other.asked, []);
  assert.deepEqual(outcome, {fetched: 'refused', image: 'refused', ran: false,
                             refused: ['connect-src', 'img-src', 'script-src-elem']});
});

await check('the hooks of the window suite are not in the program users get', async () => {
  const shipped = fs.readFileSync(path.join(pageFolder, 'Vellmark.js'), 'utf8');
  for (const hook of ['answerChooser', 'typedName', 'vellmarkDriver']) assert.ok(!shipped.includes(hook), hook);
});

await context.close();
server.close();
finish();
