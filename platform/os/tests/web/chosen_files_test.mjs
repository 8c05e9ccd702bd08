// The browser's side of the file layer (files.js) in a real headless Chromium, on the files of
// the page's own file system (navigator.storage): FileSystemFileHandles as the File System Access
// API gives them, and the Files they give, as an <input type=file> would. What the browser throws
// when such a file is gone is named ENOENT, which the error box reports as "File not found";
// nothing read at the end is "Read beyond end of file".
//   node chosen_files_test.mjs FILES_JS WORK_FOLDER

import fs from 'node:fs';
import path from 'node:path';

import {launch, serve} from '../../../../tests/support/chromium.mjs';

const [filesJs, work] = process.argv.slice(2);

// Each case runs in the page and returns what it saw; `files` is Module.vellmarkFiles there.
const cases = {
  'a chosen handle is read at the position and written in place, growing with zeros': `
    const handle = await newFile('rom.nes', [1, 2, 3, 4, 5]);
    files.choose(handle);
    const opened = await files.open(handle.name, false);
    files.seek(opened, 1);
    const read = Array.from(await files.read(opened, 2));
    files.seek(opened, 3);
    await files.write(opened, Uint8Array.of(99));
    await files.write(opened, Uint8Array.of(98));
    files.seek(opened, 7);
    await files.write(opened, Uint8Array.of(7));
    files.seek(opened, 4);
    const reread = Array.from(await files.read(opened, 1));
    const onDisk = Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
    const {size} = await files.state(opened);
    files.seek(opened, size);
    const beyondTheEnd = (await files.read(opened, 1)).length;
    return {read, reread, onDisk, size, beyondTheEnd};`,
  'a chosen handle whose file is gone fails as not found at every call': `
    const handle = await newFile('gone.nes', [1, 2, 3]);
    files.choose(handle);
    const opened = await files.open(handle.name, false);
    await (await navigator.storage.getDirectory()).removeEntry('gone.nes');
    const failures = [];
    for (const call of [() => files.checkNamed(opened), () => files.read(opened, 1),
                        () => files.write(opened, Uint8Array.of(1))]) {
      await files.attempt(call);
      failures.push(files.failure());
    }
    const reopened = await files.attempt(() => files.open('gone.nes', false));
    return {failures, reopened, reopenedAs: files.failure()};`,
  'a chosen File whose file is gone fails as not found': `
    const handle = await newFile('picked.nes', [4, 5, 6]);
    files.choose(await handle.getFile());
    const opened = await files.open('picked.nes', false);
    const before = Array.from(await files.read(opened, 3));
    await (await navigator.storage.getDirectory()).removeEntry('picked.nes');
    await files.attempt(() => files.checkNamed(opened));
    return {before, after: files.failure()};`,
  'savesInPlace is true where the File System Access API writes': `
    return files.savesInPlace();`,
  // What a table write that failed part-way is put back by, on a handle and on a File's copy.
  'a chosen handle and a File are written at an offset and cut back to an end': `
    const cut = async (picked) => {
      files.choose(picked);
      const opened = await files.open(picked.name, false);
      files.seek(opened, 1);
      await files.writeAt(opened, 3, Uint8Array.of(9, 9));
      const grown = (await files.state(opened)).size;
      await files.resize(opened, 4);
      const read = Array.from(await files.read(opened, 9));
      return {grown, read, size: (await files.state(opened)).size};
    };
    const handle = await newFile('cut.nes', [1, 2, 3, 4]);
    const inPlace = await cut(handle);
    inPlace.onDisk = Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer()));
    files.offerDownload = () => {};
    const copy = await cut(await (await newFile('copied.nes', [5, 6, 7, 8])).getFile());
    return {inPlace, copy};`,
};

const expected = {
  'a chosen handle is read at the position and written in place, growing with zeros':
      {read: [2, 3], reread: [98], onDisk: [1, 2, 3, 99, 98, 0, 0, 7], size: 8, beyondTheEnd: 0},
  'a chosen handle whose file is gone fails as not found at every call':
      {failures: ['ENOENT', 'ENOENT', 'ENOENT'], reopened: 1,
       reopenedAs: 'ENOENT'},
  'a chosen File whose file is gone fails as not found': {before: [4, 5, 6], after: 'ENOENT'},
  'savesInPlace is true where the File System Access API writes': true,
  'a chosen handle and a File are written at an offset and cut back to an end': {
    inPlace: {grown: 5, read: [2, 3, 9], size: 4, onDisk: [1, 2, 3, 9]},
    copy: {grown: 5, read: [6, 7, 9], size: 4},
  },
};

const page = `<!doctype html><meta charset=utf-8><script>var Module = {};
var ENVIRONMENT_IS_NODE = false;
${fs.readFileSync(filesJs, 'utf8')}
const files = Module['vellmarkFiles'];
async function newFile(name, bytes) {
  const root = await navigator.storage.getDirectory();
  const handle = await root.getFileHandle(name, {create: true});
  const writable = await handle.createWritable();
  await writable.write(Uint8Array.from(bytes));
  await writable.close();
  return handle;
}
</script>`;

fs.mkdirSync(work, {recursive: true});
const site = await serve(work, {'/': ['text/html', page]});
const browser = await launch(path.join(work, 'profile'));
let failed = 0;
try {
  await browser.send('Page.enable');
  const loaded = new Promise((resolve) => browser.on('Page.loadEventFired', resolve));
  await browser.send('Page.navigate', {url: site.origin + '/'});
  await loaded;
  for (const [name, body] of Object.entries(cases)) {
    const {result, exceptionDetails} = await browser.send('Runtime.evaluate', {
      expression: `(async () => { ${body} })()`, awaitPromise: true, returnByValue: true,
    });
    const got = exceptionDetails ? 'threw: ' + exceptionDetails.exception?.description : result.value;
    const ok = JSON.stringify(got) === JSON.stringify(expected[name]);
    if (!ok) ++failed;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok ? '' : `\n     got ${JSON.stringify(got)}\n     expected ${JSON.stringify(expected[name])}`}`);
  }
} finally {
  await browser.close();
  site.server.close();
}
process.exit(failed ? 1 : 0);
