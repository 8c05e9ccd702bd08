// What every test of the page in Chromium shares: playwright-core from the build folder (exit 77,
// skipped, with the reason, where it could not be installed), and named checks, each reported as
// it ends, whose failures make the exit status.

import {createRequire} from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

export function playwright(folder) {
  const unavailable = path.join(folder, 'unavailable');
  if (fs.existsSync(unavailable)) {
    console.log('skipped: ' + fs.readFileSync(unavailable, 'utf8').trim());
    process.exit(77);
  }
  return createRequire(path.resolve(folder, 'x.js'))('playwright-core');
}

const failures = [];

// Runs one check; a failure is told with its stack and the next check runs.
export async function check(what, body) {
  try {
    await body();
    console.log('ok: ' + what);
  } catch (error) {
    failures.push(what);
    console.log('FAILED: ' + what + '\n' + (error.stack || error));
  }
}

// Ends the test: 1 when a check failed.
export function finish() {
  if (failures.length) {
    console.log(`${failures.length} failed: ${failures.join('; ')}`);
    process.exit(1);
  }
  console.log('all passed');
}
