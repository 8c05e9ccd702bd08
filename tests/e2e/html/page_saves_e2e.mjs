// Save ROM on the real page in Debian's Chromium, driven by playwright-core: in place, through
// the File System Access API, on files of the page's own file system (real FileSystemFileHandles,
// handed out by the picker in the picker's place); and as a download, through the file input, on
// files of the machine. One writable and one commit a save, the window busy while it runs; a file
// changed since it was opened is not written; a picker the browser refuses leaves the window
// working; a quota that refuses the write; the memory a download of a large ROM takes.
//   node page_saves_e2e.mjs PAGE_FOLDER WORK_FOLDER PLAYWRIGHT_FOLDER [CHROMIUM]
// Exits 77 (skipped) with the reason when playwright-core could not be installed.

import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import {button, check, finish, launch, pageFolder, serve, workFolder} from './page_support.mjs';

const kOffsetU = 9022;
const kTable = [60, 55, 70, 80, 90, 95];
const kRomSize = 16 * 1024;

const {server, origin} = await serve(path.resolve(pageFolder));
const profile = path.join(workFolder, 'profile');
const context = await launch('profile');


// The page where Save ROM writes in place. The picker gives the handle of the page's own file
// that window.pickName names, or throws window.pickerFails. Every writable
// made and every commit is counted; a commit waits while window.holdCommit is set, and a write
// fails where window.failWriteAt counts down to 0.
const inPlace = context.pages()[0] || await context.newPage();
await inPlace.addInitScript(() => {
  window.showOpenFilePicker = async () => {
    if (window.pickerFails) throw window.pickerFails;
    const root = await navigator.storage.getDirectory();
    return [await root.getFileHandle(window.pickName)];
  };
  window.counted = {writables: 0, commits: 0};
  const createWritable = FileSystemFileHandle.prototype.createWritable;
  FileSystemFileHandle.prototype.createWritable = function (...options) {
    ++window.counted.writables;
    return createWritable.apply(this, options);
  };
  const write = FileSystemWritableFileStream.prototype.write;
  FileSystemWritableFileStream.prototype.write = function (...data) {
    if (window.failWriteAt !== undefined && --window.failWriteAt === 0)
      return Promise.reject(new DOMException('the device went away', 'InvalidStateError'));
    return write.apply(this, data);
  };
  const close = FileSystemWritableFileStream.prototype.close;
  FileSystemWritableFileStream.prototype.close = async function () {
    if (window.holdCommit) await new Promise((resolve) => { window.releaseCommit = resolve; });
    ++window.counted.commits;
    return close.call(this);
  };
});
await inPlace.goto(origin + '/');
await inPlace.locator('.vw-window').waitFor();

// The page where Save ROM downloads, as in a browser without the File System Access API.
const download = await context.newPage();
await download.addInitScript(() => { delete window.showOpenFilePicker; });
await download.goto(origin + '/');
await download.locator('.vw-window').waitFor();
await inPlace.bringToFront();

const times = (page) => page.$$eval('[role=meter]', (all) => all.map((e) => e.textContent));
const romBytes = () => {
  const bytes = crypto.randomBytes(kRomSize);
  bytes.set(kTable, kOffsetU);
  return bytes;
};

// A file of the page's own file system, written whole, and read back.
const putFile = (name, bytes) => inPlace.evaluate(async ([name, bytes]) => {
  const root = await navigator.storage.getDirectory();
  const writable = await (await root.getFileHandle(name, {create: true})).createWritable();
  await writable.write(Uint8Array.from(bytes));
  await writable.close();
}, [name, Array.from(bytes)]);
const fileBytes = async (name) => Buffer.from(await inPlace.evaluate(async (name) => {
  const root = await navigator.storage.getDirectory();
  return Array.from(new Uint8Array(await (await (await root.getFileHandle(name)).getFile()).arrayBuffer()));
}, name));
const counted = () => inPlace.evaluate(() => ({...window.counted}));

// Opens a file of the page's own file system in place, and waits for its last time.
async function openInPlace(name, bytes) {
  await putFile(name, bytes);
  await inPlace.evaluate((name) => { window.pickName = name; }, name);
  await button(inPlace, 'Open ROM...').click();
  await inPlace.waitForFunction((last) => [...document.querySelectorAll('[role=meter]')].pop().textContent === last,
                                String(bytes[kOffsetU + 5]));
}

// The box that shows next, closed with OK; its text.
async function boxText(page) {
  const box = page.locator('dialog[open]');
  await box.waitFor();
  const text = await box.locator('p').textContent();
  await box.locator('button').click();
  await page.waitForFunction(() => !document.querySelector('dialog'));
  return text;
}

// Nothing more happens: no box, the window takes input, and a step button still steps.
async function stillWorking(page) {
  await page.waitForTimeout(300);
  assert.equal(await page.locator('dialog[open]').count(), 0);
  assert.equal(await page.locator('.vw-window').evaluate((w) => w.inert), false);
  const before = Number((await times(page))[5]);
  await button(page, 'Lower Level 6 time').click();
  await page.waitForFunction((want) => [...document.querySelectorAll('[role=meter]')].pop().textContent === want,
                             String(before - 5));
}

const savedAt = async (name) => Array.from((await fileBytes(name)).subarray(kOffsetU, kOffsetU + 6));

await check('each save in place is one writable and one commit, and a second save follows the first', async () => {
  const original = romBytes();
  await openInPlace('rom.nes', original);
  const before = await counted();
  await button(inPlace, 'Raise Level 1 time').click();
  await button(inPlace, 'Save ROM').click();
  await inPlace.waitForFunction((commits) => window.counted.commits === commits, before.commits + 1);
  assert.deepEqual(await savedAt('rom.nes'), [65, 55, 70, 80, 90, 95]);
  await button(inPlace, 'Lower Level 2 time').click();
  await button(inPlace, 'Save ROM').click();
  await inPlace.waitForFunction((commits) => window.counted.commits === commits, before.commits + 2);
  await inPlace.waitForTimeout(200);
  assert.equal(await inPlace.locator('dialog[open]').count(), 0);
  const expected = Buffer.from(original);
  expected.set([65, 50], kOffsetU);
  assert.ok((await fileBytes('rom.nes')).equals(expected), 'the saved ROM differs');
  assert.deepEqual(await counted(), {writables: before.writables + 2, commits: before.commits + 2});
});

await check('while a save runs the window is busy, Save ROM takes no click and the tab asks before closing', async () => {
  const unloadRefused = () => inPlace.evaluate(() => {
    const event = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  const save = button(inPlace, 'Save ROM');
  const before = await counted();
  await inPlace.evaluate(() => { window.holdCommit = true; });
  await save.click();
  await inPlace.waitForFunction(() => window.releaseCommit !== undefined);
  try {
    assert.equal(await save.getAttribute('aria-disabled'), 'true');
    assert.equal(await save.evaluate((b) => getComputedStyle(b).cursor), 'progress');
    assert.equal(await inPlace.locator('.vw-window').evaluate((w) => getComputedStyle(w).cursor), 'progress');
    assert.equal(await unloadRefused(), true);
    await save.click({force: true});  // not queued behind the save that runs
  } finally {
    await inPlace.evaluate(() => {
      window.holdCommit = false;
      window.releaseCommit();
      window.releaseCommit = undefined;
    });
  }
  await inPlace.waitForFunction(() => !document.querySelector('.vw-busy'));
  await inPlace.waitForTimeout(300);
  assert.deepEqual(await counted(), {writables: before.writables + 1, commits: before.commits + 1});
  assert.equal(await save.getAttribute('aria-disabled'), null);
  assert.equal(await save.evaluate((b) => getComputedStyle(b).cursor), 'default');
  assert.equal(await unloadRefused(), false);
});

await check('a write that fails part-way leaves the file with its old table and says so', async () => {
  const original = romBytes();
  await openInPlace('part.nes', original);
  await button(inPlace, 'Raise Level 1 time').click();
  await inPlace.evaluate(() => { window.failWriteAt = 4; });
  await button(inPlace, 'Save ROM').click();
  assert.match(await boxText(inPlace), /^I\/O error \d+\.$/);
  await inPlace.evaluate(() => { window.failWriteAt = undefined; });
  assert.ok((await fileBytes('part.nes')).equals(original), 'the file was changed');
});

await check('a file replaced or changed since it was opened or saved is not written, in place', async () => {
  const cases = [
    {what: 'a 200-byte file in its place', after: () => Buffer.alloc(200, 7)},
    {what: 'the same size, other bytes', after: (bytes) => Buffer.from(bytes).fill(1, 0, 16)},
  ];
  for (const c of cases) {
    const original = romBytes();
    await openInPlace('changed.nes', original);
    await button(inPlace, 'Save ROM').click();  // the program's own save is no change
    await inPlace.waitForFunction(() => !document.querySelector('.vw-busy'));
    await inPlace.waitForTimeout(50);  // the other program's write is seen at a later time
    const changed = c.after(original);
    await putFile('changed.nes', changed);
    const before = await counted();
    await button(inPlace, 'Save ROM').click();
    assert.equal(await boxText(inPlace), 'File not found.', c.what);
    assert.ok((await fileBytes('changed.nes')).equals(changed), c.what + ': the file was written');
    assert.deepEqual(await counted(), before, c.what);
  }
});

// Chromium refuses its picker to a click handled some seconds after it came (one queued behind
// a long save), with a SecurityError.
await check('a picker refused for want of the click is a cancel, and the window goes on', async () => {
  const shown = await times(inPlace);
  await inPlace.evaluate(() => {
    window.pickerFails = new DOMException('Must be handling a user gesture to show a file picker.',
                                          'SecurityError');
  });
  await button(inPlace, 'Open ROM...').click();
  await inPlace.evaluate(() => { window.pickerFails = undefined; });
  await stillWorking(inPlace);
  assert.deepEqual((await times(inPlace)).slice(0, 5), shown.slice(0, 5));
});

await check('a picker that fails otherwise shows the error box, and the window goes on', async () => {
  await inPlace.evaluate(() => { window.pickerFails = new DOMException('blocked by policy', 'NotAllowedError'); });
  await button(inPlace, 'Open ROM...').click();
  assert.equal(await boxText(inPlace), 'File access denied.');
  await inPlace.evaluate(() => { window.pickerFails = undefined; });
  await stillWorking(inPlace);
});

await check('a write the origin\'s quota refuses is refused access, and the file keeps its table', async () => {
  const original = romBytes();
  await openInPlace('quota.nes', original);
  const client = await context.newCDPSession(inPlace);
  const {usage} = await inPlace.evaluate(() => navigator.storage.estimate());
  await client.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: usage + 1024});
  try {
    await button(inPlace, 'Raise Level 1 time').click();
    await button(inPlace, 'Save ROM').click();
    assert.equal(await boxText(inPlace), 'File access denied.');
  } finally {
    await client.send('Storage.overrideQuotaForOrigin', {origin});
    await client.detach();
  }
  assert.ok((await fileBytes('quota.nes')).equals(original), 'the file was changed');
});

await download.bringToFront();

async function openForDownload(file, last) {
  const [chooser] = await Promise.all([download.waitForEvent('filechooser'),
                                       button(download, 'Open ROM...').click()]);
  await chooser.setFiles(file);
  await download.waitForFunction((want) => [...document.querySelectorAll('[role=meter]')].pop().textContent === want,
                                 String(last));
}

await check('a file changed on the disk since it was chosen is not offered as a download', async () => {
  const romPath = path.join(workFolder, 'chosen.nes');
  fs.writeFileSync(romPath, romBytes());
  await openForDownload(romPath, kTable[5]);
  fs.writeFileSync(romPath, Buffer.alloc(200, 7));
  let offered = false;
  download.on('download', () => { offered = true; });
  await button(download, 'Save ROM').click();
  assert.equal(await boxText(download), 'File not found.');
  await download.waitForTimeout(300);
  assert.equal(offered, false);
});

// The peak resident memory of each of the browser's processes, by process id.
function peaks() {
  const all = fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name));
  const parent = new Map();
  for (const pid of all) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch (error) {
      // Gone meanwhile.
    }
  }
  const browser = all.find((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--user-data-dir=' + profile);
    } catch (error) {
      return false;
    }
  });
  const ours = (pid) => pid === browser || (parent.has(pid) && pid !== '1' && ours(parent.get(pid)));
  const result = new Map();
  for (const pid of all.filter(ours)) {
    try {
      const kilobytes = /VmHWM:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (kilobytes) result.set(pid, Number(kilobytes[1]) * 1024);
    } catch (error) {
      // Gone meanwhile.
    }
  }
  return result;
}

await check('a 512 MiB ROM is saved as a download with at most 200 MB more memory', async () => {
  const size = 512 * 1024 * 1024;
  const romPath = path.join(workFolder, 'large.nes');
  const descriptor = fs.openSync(romPath, 'w');
  fs.ftruncateSync(descriptor, size);  // sparse: zeros but for the first bytes and the last
  fs.writeSync(descriptor, romBytes(), 0, kRomSize, 0);
  fs.writeSync(descriptor, Buffer.from('end'), 0, 3, size - 3);
  fs.closeSync(descriptor);
  const started = Date.now();
  await openForDownload(romPath, kTable[5]);
  const before = peaks();
  await button(download, 'Raise Level 1 time').click();
  const [offered] = await Promise.all([download.waitForEvent('download'), button(download, 'Save ROM').click()]);
  const saved = path.join(workFolder, 'large-saved.nes');
  await offered.saveAs(saved);
  const after = peaks();
  let grown = 0;
  for (const [pid, peak] of after) grown += peak - (before.get(pid) || 0);
  console.log(`  the browser's processes grew by ${(grown / 1e6).toFixed(0)} MB at most, in ` +
              `${((Date.now() - started) / 1000).toFixed(1)} s`);
  assert.ok(grown <= 200e6, `${grown} bytes more`);
  assert.equal(fs.statSync(saved).size, size);
  const [a, b] = [fs.openSync(romPath, 'r'), fs.openSync(saved, 'r')];
  const chunk = 16 * 1024 * 1024;
  const [x, y] = [Buffer.alloc(chunk), Buffer.alloc(chunk)];
  for (let at = 0; at < size; at += chunk) {
    fs.readSync(a, x, 0, chunk, at);
    fs.readSync(b, y, 0, chunk, at);
    if (at === 0) x[kOffsetU] = kTable[0] + 5;
    assert.ok(x.equals(y), 'the saved ROM differs in the 16 MiB from ' + at);
  }
  fs.closeSync(a);
  fs.closeSync(b);
  fs.rmSync(saved);
  fs.rmSync(romPath);
});

await context.close();
server.close();
finish();
