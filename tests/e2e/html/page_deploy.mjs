// A new version of the page reaches a visitor who installed the one before: two builds served in
// turn by Python's http.server, as `make web` serves one, the first's files dated ten days back,
// so that the browser's HTTP cache takes them for fresh a day long. The second must show within
// two reloads.
//   node page_deploy.mjs PAGE_FOLDER WORK_FOLDER PLAYWRIGHT_FOLDER CHROMIUM NEXT_PAGE_FOLDER PYTHON3

import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {check, finish, launch, more, pageFolder, workFolder} from './page_support.mjs';

const [nextFolder, python] = more;

function copied(from, name, age) {
  const folder = path.join(workFolder, name);
  fs.cpSync(from, folder, {recursive: true});
  const when = new Date(Date.now() - age);
  for (const file of fs.readdirSync(folder)) fs.utimesSync(path.join(folder, file), when, when);
  return folder;
}
const first = copied(pageFolder, 'first', 10 * 24 * 3600 * 1000);
const second = copied(nextFolder, 'second', 0);

// python3 -m http.server on 127.0.0.1, on the port given (0: any), once it says it serves.
function httpServer(folder, port) {
  const server = spawn(python, ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
                       {stdio: ['ignore', 'pipe', 'ignore']});
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (data) => {
      said += data;
      const serving = /port (\d+)/.exec(said);
      if (serving) resolve({server, port: Number(serving[1])});
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code}: ${said}`)));
  });
}
const stop = (server) => new Promise((resolve) => {
  server.removeAllListeners('exit');
  server.on('exit', resolve);
  server.kill();
});

const version = (page) => page.evaluate(() => globalThis.vellmarkVersion || 'first');
const programOf = (folder) => /src="(Vellmark\.js\?[0-9a-f]+)"/.exec(fs.readFileSync(path.join(folder, 'index.html'), 'utf8'))[1];
const cacheNames = (page) => page.evaluate(() => caches.keys());

let served = await httpServer(first, 0);
const origin = `http://127.0.0.1:${served.port}`;
const context = await launch('profile');
const page = context.pages()[0] || await context.newPage();

await check('the second deploy shows within two reloads', async () => {
  await page.goto(origin + '/');
  await page.locator('.vw-window').waitFor();
  await page.waitForFunction(() => navigator.serviceWorker.controller);
  const [installed] = await cacheNames(page);
  assert.equal(await version(page), 'first');

  await stop(served.server);
  served = await httpServer(second, served.port);
  await page.reload();
  await page.locator('.vw-window').waitFor();
  // The first reload finds the new worker, which keeps the new version in a cache of its own.
  for (let waited = 0; (await cacheNames(page)).includes(installed); waited += 100) {
    assert.ok(waited < 20000, 'no new version was installed');
    await page.waitForTimeout(100);
  }
  assert.equal((await cacheNames(page)).length, 1);
  await page.reload();
  await page.locator('.vw-window').waitFor();
  assert.equal(await version(page), 'next');
  assert.equal(await page.$eval('script[src]', (s) => s.getAttribute('src')), programOf(second));
  assert.deepEqual(await page.$$eval('[role=meter]', (all) => all.map((e) => e.textContent)),
                   ['5', '5', '5', '5', '5', '5']);
});

await context.close();
await stop(served.server);
finish();
