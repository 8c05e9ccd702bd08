// From navigation to the window's first paint: the page against a static page holding the same
// elements without WebAssembly, in the same headless Chromium, in alternating pairs.
//   node first_paint.mjs PAGE_FOLDER WORK_FOLDER [--pairs N] [--warmup N]
// The static page is the real page's own document once its window is up, its scripts taken out:
// the same style, face and controls, drawn from HTML alone. First paint is Chromium's first
// contentful paint: before the window the page paints nothing with content.

import path from 'node:path';

import {launch, serve} from '../../tests/support/chromium.mjs';

const [pageFolder, workFolder, ...options] = process.argv.slice(2);
const option = (name, fallback) => {
  const at = options.indexOf(name);
  return at >= 0 ? Number(options[at + 1]) : fallback;
};
const pairs = option('--pairs', 40);
const warmup = option('--warmup', 3);
const kTarget = 1.2;

const {server, origin} = await serve(path.resolve(pageFolder));
const chromium = await launch(path.join(path.resolve(workFolder), 'bench-profile'));
await chromium.send('Page.enable');
await chromium.send('Runtime.enable');
// Every load fetches and compiles afresh, as a first visit does.
await chromium.send('Network.enable');
await chromium.send('Network.setCacheDisabled', {cacheDisabled: true});
await chromium.send('Network.setBypassServiceWorker', {bypass: true});

const evaluate = async (expression) =>
  (await chromium.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true})).result.value;

async function firstPaint(url, ready) {
  const loaded = new Promise((resolve) => chromium.on('Page.loadEventFired', resolve));
  await chromium.send('Page.navigate', {url});
  await loaded;
  return evaluate(`new Promise((resolve) => {
    const look = () => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      if (paint && (${ready})) resolve(paint.startTime); else setTimeout(look, 5);
    };
    look();
  })`);
}

// The static page: the document as it stands with the window shown, without a script, the
// program's preload or the page's policy (which allows no style written into an element's tag).
await firstPaint(origin + '/', "document.querySelector('.vw-window:not([hidden])')");
const document = await evaluate(`(() => {
  const copy = document.documentElement.cloneNode(true);
  for (const node of copy.querySelectorAll('script, noscript, link[as=fetch], link[rel=manifest], meta[http-equiv]')) node.remove();
  return '<!DOCTYPE html>\\n' + copy.outerHTML;
})()`);
server.close();
const baseline = await serve(path.resolve(pageFolder), {'/static.html': ['text/html', document]});

const page = [];
const bare = [];
for (let i = 0; i < warmup + pairs; ++i) {
  const withProgram = await firstPaint(baseline.origin + '/', "document.querySelector('.vw-window:not([hidden])')");
  const withoutProgram = await firstPaint(baseline.origin + '/static.html', 'true');
  if (i < warmup) continue;
  page.push(withProgram);
  bare.push(withoutProgram);
}
await chromium.close();
baseline.server.close();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ratio = median(page) / median(bare);
console.log(`first paint, median of ${pairs} pairs after ${warmup} to warm up, Chromium headless:`);
console.log(`  the page (WebAssembly):         ${median(page).toFixed(1)} ms`);
console.log(`  the same elements, static HTML: ${median(bare).toFixed(1)} ms`);
console.log(`  ratio ${ratio.toFixed(2)} (target at most ${kTarget})`);
process.exit(ratio <= kTarget ? 0 : 1);
