// The page's tools around the window in Debian's Chromium, driven by playwright-core: what the
// opened ROM is, against Node's own hashes; the note when the region label names the other
// release than the clean dump; the BPS and IPS patches of the shown times, byte for byte against
// vellmark-cli's of the same ROM and times; a ROM dropped onto the page, and a folder or two files
// refused; the manifest's .nes file handler, and a file handle given to the page's launch queue; the
// keyboard's way to the tools and their names.
//   node page_tools_e2e.mjs PAGE_FOLDER WORK_FOLDER PLAYWRIGHT_FOLDER CHROMIUM VELLMARK_CLI
// Exits 77 (skipped) with the reason when playwright-core or vellmark-cli is not there.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {button, check, finish, launch, more, pageFolder, serve, workFolder} from './page_support.mjs';

const [cli] = more;
if (!cli || !fs.existsSync(cli)) {
  console.log('skipped: no vellmark-cli at ' + cli + ' (the default build makes it)');
  process.exit(77);
}

const kHeader = Buffer.from([0x4E, 0x45, 0x53, 0x1A, 8, 0, 0x70, 0, 0, 0, 0, 0, 0, 0, 0, 0]);
const kOffsetU = 9022;
const kCleanCrc32U = 0x09874777;

// The bytes with their last four chosen so that their CRC-32 is `wanted`: the CRC of the last
// four is affine in their 32 bits, solved for over GF(2).
function withCrc32(bytes, wanted) {
  const crcWithTail = (tail) => {
    bytes.writeUInt32LE(tail >>> 0, bytes.length - 4);
    return zlib.crc32(bytes) >>> 0;
  };
  const base = crcWithTail(0);
  const effect = new Array(32).fill(0), mask = new Array(32).fill(0);
  for (let i = 0; i < 32; ++i) {
    let e = (crcWithTail(2 ** i) ^ base) >>> 0, m = (2 ** i) >>> 0;
    for (let bit = 31; bit >= 0 && e !== 0; --bit) {
      if (!((e >>> bit) & 1)) continue;
      if (effect[bit] === 0) {
        effect[bit] = e;
        mask[bit] = m;
        break;
      }
      e = (e ^ effect[bit]) >>> 0;
      m = (m ^ mask[bit]) >>> 0;
    }
  }
  let left = (wanted ^ base) >>> 0, tail = 0;
  for (let bit = 31; bit >= 0; --bit)
    if ((left >>> bit) & 1) {
      left = (left ^ effect[bit]) >>> 0;
      tail = (tail ^ mask[bit]) >>> 0;
    }
  assert.equal(left, 0);
  crcWithTail(tail);
  return bytes;
}

// A headered clean dump of (U): random program bytes, the times at its table, and the clean
// dump's CRC-32.
function cleanDumpU(times) {
  const program = crypto.randomBytes(128 * 1024);
  program.set(times, kOffsetU - kHeader.length);
  return Buffer.concat([kHeader, withCrc32(program, kCleanCrc32U)]);
}

const hex = (algorithm, bytes) => crypto.createHash(algorithm).update(bytes).digest('hex').toUpperCase();
const crcText = (bytes) => (zlib.crc32(bytes) >>> 0).toString(16).toUpperCase().padStart(8, '0');

const {server, origin} = await serve(path.resolve(pageFolder));
const context = await launch('profile', {viewport: {width: 900, height: 800}});

const times = (page) => page.$$eval('.vw-window [role=meter]', (all) => all.map((e) => e.textContent));
const facts = (page) => page.$$eval('.vellmark-tools-facts dt', (all) =>
  Object.fromEntries(all.map((dt) => [dt.textContent, dt.nextElementSibling.textContent])));
const status = (page) => page.locator('.vellmark-tools-status').textContent();
const region = (page) => page.locator('.vellmark-tools-region').textContent();

async function fresh() {
  const page = await context.newPage();
  // Chromium's own picker cannot be answered from DevTools, its file input can.
  await page.addInitScript(() => { delete window.showOpenFilePicker; });
  await page.goto(origin + '/');
  await page.locator('.vw-window').waitFor();
  return page;
}

async function openRom(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), button(page, 'Open ROM...').click()]);
  await chooser.setFiles(file);
  await page.locator('.vellmark-tools-facts dt').first().waitFor();
}

async function downloaded(page, name) {
  const [download] = await Promise.all([page.waitForEvent('download'), button(page, name).click()]);
  const saved = path.join(workFolder, 'got-' + download.suggestedFilename());
  await download.saveAs(saved);
  return {name: download.suggestedFilename(), bytes: fs.readFileSync(saved)};
}

// vellmark-cli's patch of the ROM with the times, in the format of the name's extension.
function cliPatch(rom, region, shown, name) {
  const out = path.join(workFolder, 'cli-' + name);
  fs.rmSync(out, {force: true});
  execFileSync(cli, ['patch', rom, '--region', region, '-o', out, ...shown]);
  return fs.readFileSync(out);
}

const dump = cleanDumpU([60, 55, 70, 80, 90, 95]);
const dumpPath = path.join(workFolder, 'Marble Madness (U).nes');
fs.writeFileSync(dumpPath, dump);

await check('what the ROM is: its size and hashes, whole and without its header, and its dump', async () => {
  const page = await fresh();
  assert.equal(await page.locator('.vellmark-tools-facts').isVisible(), false);
  await openRom(page, dumpPath);
  const program = dump.subarray(16);
  assert.deepEqual(await facts(page), {
    'ROM': 'Marble Madness (U).nes', 'size': '131088 bytes',
    'CRC-32': crcText(dump), 'MD5': hex('md5', dump), 'SHA-1': hex('sha1', dump),
    'CRC-32 without header': '09874777', 'MD5 without header': hex('md5', program),
    'SHA-1 without header': hex('sha1', program), 'clean dump': 'Marble Madness (USA)',
  });
  // The window's own reading is Open ROM's, untouched.
  assert.deepEqual(await times(page), ['60', '55', '70', '80', '90', '95']);
  await page.close();
});

await check('the note when the check box turns the label to the other release than the dump', async () => {
  const page = await fresh();
  await openRom(page, dumpPath);
  assert.equal(await region(page), '');
  await page.getByRole('checkbox', {name: 'ROM U/ ROM E'}).click();
  await page.waitForFunction(() => document.querySelector('.vellmark-tools-region').textContent !== '');
  assert.equal(await region(page), 'this is the USA dump: tick ROM U/ ROM E');
  // The patch of the other release's table is refused, as vellmark-cli refuses it.
  await button(page, 'Download BPS patch').click();
  await page.waitForFunction(() => document.querySelector('.vellmark-tools-status').textContent !== '');
  assert.equal(await status(page), 'No patch: this is the USA dump: tick ROM U/ ROM E.');
  await page.getByRole('checkbox', {name: 'ROM U/ ROM E'}).press('Space');
  await page.waitForFunction(() => document.querySelector('.vellmark-tools-region').textContent === '');
  await page.close();
});

await check('the BPS and IPS patches of the shown times are those vellmark-cli writes', async () => {
  const page = await fresh();
  await openRom(page, dumpPath);
  await button(page, 'Raise Level 3 time').click();
  await button(page, 'Lower Level 1 time').click();
  await button(page, 'Lower Level 6 time').click();
  const shown = await times(page);
  assert.notDeepEqual(shown, ['60', '55', '70', '80', '90', '95']);
  const bps = await downloaded(page, 'Download BPS patch');
  assert.equal(bps.name, 'Marble Madness (U).bps');
  assert.deepEqual(bps.bytes, cliPatch(dumpPath, 'U', shown, 'a.bps'));
  assert.equal(await status(page), 'Downloaded Marble Madness (U).bps.');
  const ips = await downloaded(page, 'Download IPS patch');
  assert.equal(ips.name, 'Marble Madness (U).ips');
  assert.deepEqual(ips.bytes, cliPatch(dumpPath, 'U', shown, 'a.ips'));
  // The patch leaves the ROM itself as it was.
  assert.deepEqual(fs.readFileSync(dumpPath), dump);
  await page.close();
});

await check('a headerless ROM of no known dump: its patches at the table vellmark-cli finds', async () => {
  const headerless = crypto.randomBytes(128 * 1024);
  headerless.set([10, 20, 30, 40, 50, 60], kOffsetU - 16);
  const headerlessPath = path.join(workFolder, 'edited.rom');
  fs.writeFileSync(headerlessPath, headerless);
  const page = await fresh();
  await openRom(page, headerlessPath);
  const got = await facts(page);
  assert.equal(got['clean dump'], 'none (edited, or another mapper-7 game)');
  assert.equal(got['CRC-32 without header'], undefined);
  const shown = await times(page);
  for (const [format, name] of [['bps', 'edited.bps'], ['ips', 'edited.ips']]) {
    const patch = await downloaded(page, `Download ${format.toUpperCase()} patch`);
    assert.equal(patch.name, name);
    assert.deepEqual(patch.bytes, cliPatch(headerlessPath, 'U', shown, name));
  }
  await page.close();
});

// A drag from outside the browser, as the system's file manager starts one: files by their paths.
async function drop(page, files) {
  const client = await page.context().newCDPSession(page);
  const data = {items: [], files, dragOperationsMask: 1};
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await client.send('Input.dispatchDragEvent', {type, x: 20, y: 20, data});
  await client.detach();
}

await check('a ROM dropped onto the page opens as Open ROM opens it; a folder or two files open nothing', async () => {
  const page = await fresh();
  const other = path.join(workFolder, 'other.nes');
  fs.writeFileSync(other, cleanDumpU([1, 2, 3, 4, 5, 6]));
  for (const files of [[workFolder], [dumpPath, other]]) {
    await drop(page, files);
    await page.waitForFunction(() => document.querySelector('.vellmark-tools-status').textContent !== '');
    assert.match(await status(page), files.length > 1 ? /^Drop one ROM file at a time/ : /^A folder is no ROM file/);
    assert.deepEqual(await times(page), ['5', '5', '5', '5', '5', '5']);
    assert.equal(await page.locator('.vellmark-tools-facts').isVisible(), false);
  }
  await drop(page, [dumpPath]);
  await page.waitForFunction(() => [...document.querySelectorAll('.vw-window [role=meter]')].pop().textContent === '95');
  await page.locator('.vellmark-tools-facts dt').first().waitFor();
  assert.equal((await facts(page))['ROM'], 'Marble Madness (U).nes');
  assert.equal(await status(page), '');
  // A file Open ROM cannot read says so in the window's own error box.
  const empty = path.join(workFolder, 'empty.nes');
  fs.writeFileSync(empty, '');
  await drop(page, [empty]);
  await page.locator('dialog[open]').waitFor();
  assert.equal(await page.locator('dialog[open] p').textContent(), 'Read beyond end of file.');
  await page.close();
});

await check('the manifest hands .nes files to the page, which opens the launch queue\'s file', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(pageFolder, 'manifest.webmanifest'), 'utf8'));
  assert.deepEqual(manifest.file_handlers, [{action: './', accept: {'application/x-nes-rom': ['.nes']}}]);
  const page = await context.newPage();
  // Chromium gives an installed page's launch its files; here the queue is fed a handle of the
  // page's own storage, written and read back through the File System Access API.
  await page.addInitScript(() => {
    const fed = new Promise((resolve) => { window.feedLaunchQueue = resolve; });
    Object.defineProperty(window, 'launchQueue', {value: {setConsumer: (consumer) => fed.then(consumer)}});
  });
  await page.goto(origin + '/');
  await page.locator('.vw-window').waitFor();
  await page.evaluate(async (bytes) => {
    const folder = await navigator.storage.getDirectory();
    const handle = await folder.getFileHandle('Launched.nes', {create: true});
    const writable = await handle.createWritable();
    await writable.write(new Uint8Array(bytes));
    await writable.close();
    window.feedLaunchQueue({files: [handle]});
  }, [...dump]);
  await page.locator('.vellmark-tools-facts dt').first().waitFor();
  assert.equal((await facts(page))['ROM'], 'Launched.nes');
  assert.equal((await facts(page))['clean dump'], 'Marble Madness (USA)');
  await page.waitForFunction(() => [...document.querySelectorAll('.vw-window [role=meter]')].pop().textContent === '95');
  // Save ROM writes into the file the system handed over.
  await button(page, 'Raise Level 2 time').click();
  await button(page, 'Save ROM').click();
  const shown = (await times(page)).map(Number);
  assert.equal(shown[1], 60);
  await page.waitForFunction(async ([at, level2]) => {
    const folder = await navigator.storage.getDirectory();
    const file = await (await folder.getFileHandle('Launched.nes')).getFile();
    return new Uint8Array(await file.slice(at, at + 6).arrayBuffer())[1] === level2;
  }, [kOffsetU, shown[1]]);
  await page.close();
});

await check('the keyboard reaches the tools with F6 and returns; every tool is named', async () => {
  const page = await fresh();
  assert.equal(await page.locator('.vellmark-tools-buttons').isVisible(), false);
  await openRom(page, dumpPath);
  await button(page, 'Raise Level 1 time').focus();
  await page.keyboard.press('F6');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Download BPS patch');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Download IPS patch');
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  assert.equal(download.suggestedFilename(), 'Marble Madness (U).ips');
  await page.keyboard.press('F6');
  assert.ok(await page.evaluate(() => document.querySelector('.vw-window').contains(document.activeElement)));
  const client = await context.newCDPSession(page);
  const {nodes} = await client.send('Accessibility.getFullAXTree');
  const named = (role) => nodes.filter((n) => n.role?.value === role && !n.ignored).map((n) => n.name?.value);
  for (const name of ['Download BPS patch', 'Download IPS patch']) assert.ok(named('button').includes(name), name);
  assert.ok(named('region').includes('ROM tools'));
  await client.detach();
  await page.close();
});

await context.close();
server.close();
finish();
