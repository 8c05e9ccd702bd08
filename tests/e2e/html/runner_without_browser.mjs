// The window suite's runner when Chromium cannot start: it says so in one line and fails, with no
// stack of a write to a browser that has gone.
//   node runner_without_browser.mjs RUNNER WORK_FOLDER

import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [runner, workFolder] = process.argv.slice(2);
fs.rmSync(workFolder, {recursive: true, force: true});
fs.mkdirSync(workFolder, {recursive: true});

const cases = [
  {browser: '/bin/false', said: /^Chromium \(\/bin\/false\) ended with status 1/},
  {browser: path.join(workFolder, 'no-such-chromium'), said: /^Chromium \(.*no-such-chromium\) could not start: .*ENOENT/},
];
let failed = 0;
for (const {browser, said} of cases) {
  const run = spawnSync(process.execPath, [runner, path.join(workFolder, 'tests.js')],
                        {encoding: 'utf8', timeout: 60000,
                         env: {...process.env, VELLMARK_CHROMIUM: browser, TMPDIR: workFolder}});
  try {
    assert.equal(run.status, 1, 'status');
    assert.equal(run.stdout, '');
    assert.equal(run.stderr.split('\n').filter(Boolean).length, 1, 'one line:\n' + run.stderr);
    assert.match(run.stderr, said);
    console.log('ok: ' + browser);
  } catch (error) {
    ++failed;
    console.log('FAILED: ' + browser + '\n' + error.message);
  }
}
fs.rmSync(workFolder, {recursive: true, force: true});
process.exit(failed ? 1 : 0);
