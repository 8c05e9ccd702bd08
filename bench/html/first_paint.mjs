// A first visit to the page against a static page holding the same elements without WebAssembly,
// in the same headless Chromium, in pairs that take turns going first. Each load is in a browser
// context of its own: no HTTP cache, no code cache, no service worker, as a first visit has.
//   node first_paint.mjs PAGE_FOLDER WORK_FOLDER [--pairs N] [--warmup N]
// Two figures from navigation: the window shown (the first frame that draws it with its captions)
// and, for the page, the window usable (the first frame showing Level 1's time changed by a click
// on its ">", clicked once the window is shown, as a person would, and again every 250 ms until
// it changes). The page tells both through a binding: nothing polls it while it starts. The static
// page is the real page's own document once its window is up, its scripts taken out. Shown is
// held to 1.2 times the static page's, usable to 3.0 times the static page's shown; the script
// exits 1 when either is missed.

import path from 'node:path';

import {launch, serve} from '../../tests/support/chromium.mjs';

const [pageFolder, workFolder, ...options] = process.argv.slice(2);
const option = (name, fallback) => {
  const at = options.indexOf(name);
  return at >= 0 ? Number(options[at + 1]) : fallback;
};
const pairs = option('--pairs', 40);
const warmup = option('--warmup', 3);
const kShownBound = 1.2;
const kUsableBound = 3.0;

const kWindow = '.vw-window:not([hidden])';
// Runs in every document before its own scripts: notes the first frame that draws the window with
// Level 1's caption, and the first that draws Level 1's time other than it was then.
const kWatcher = `(() => {
  const seen = window.__vellmarkSeen = {};
  const levelOne = () => [...document.querySelectorAll('${kWindow} *')]
      .find((node) => node.childElementCount === 0 && node.textContent === 'Level 1');
  const timeOfLevelOne = (label) => {
    const top = label.getBoundingClientRect().top;
    const row = [...document.querySelectorAll('${kWindow} *')].filter((node) =>
      node.childElementCount === 0 && /^[0-9]+$/.test(node.textContent) &&
      Math.abs(node.getBoundingClientRect().top - top) < 8);
    return row.length ? row[0].textContent : undefined;
  };
  const look = () => {
    const label = levelOne();
    if (label) {
      const time = timeOfLevelOne(label);
      if (seen.shown === undefined) {
        seen.shown = performance.now();
        seen.first = time;
        window.__vellmarkSaw(JSON.stringify({shown: seen.shown}));
      } else if (time !== undefined && time !== seen.first) {
        seen.usable = performance.now();
        window.__vellmarkSaw(JSON.stringify({usable: seen.usable}));
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();`;

const {server, origin} = await serve(path.resolve(pageFolder));
const chromium = await launch(path.join(path.resolve(workFolder), 'bench-profile'));

// A fresh browser context with one page: send(method, params) to it, and close().
async function freshPage() {
  const {browserContextId} = await chromium.browserSend('Target.createBrowserContext', {});
  const {targetId} = await chromium.browserSend('Target.createTarget', {url: 'about:blank', browserContextId});
  const {sessionId} = await chromium.browserSend('Target.attachToTarget', {targetId, flatten: true});
  const send = (method, params = {}) => chromium.browserSend(method, params, sessionId);
  await send('Page.enable');
  await send('Runtime.enable');
  await send('Runtime.addBinding', {name: '__vellmarkSaw'});
  await send('Page.addScriptToEvaluateOnNewDocument', {source: kWatcher});
  const evaluate = async (expression) =>
    (await send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true})).result.value;
  const seen = {};
  let told = () => {};
  sawBy.set(sessionId, (report) => {
    Object.assign(seen, report);
    told();
  });
  // Resolves once the page has told what is asked for, or after a while.
  const until = (what, ms) => new Promise((resolve) => {
    const timer = setTimeout(resolve, ms);
    told = () => { if (seen[what] !== undefined) { clearTimeout(timer); resolve(); } };
    told();
  });
  return {
    send, evaluate, seen, until,
    close: () => {
      sawBy.delete(sessionId);
      return chromium.browserSend('Target.disposeBrowserContext', {browserContextId});
    },
  };
}

// What each page tells through its binding, by its session.
const sawBy = new Map();
chromium.on('Runtime.bindingCalled', (params, sessionId) => {
  if (params.name === '__vellmarkSaw') sawBy.get(sessionId)?.(JSON.parse(params.payload));
});

// Loads a URL in a fresh context; with a place to click, clicks it once the window is shown, and
// again every 250 ms, until Level 1's time changes.
async function visit(url, click) {
  const page = await freshPage();
  try {
    await page.send('Page.navigate', {url});
    const deadline = Date.now() + 20000;
    const late = (what) => { if (Date.now() > deadline) throw new Error(`${url}: the window was not ${what} in 20 s`); };
    while (page.seen.shown === undefined) {
      late('shown');
      await page.until('shown', 250);
    }
    while (click && page.seen.usable === undefined) {
      late('usable');
      for (const type of ['mousePressed', 'mouseReleased'])
        await page.send('Input.dispatchMouseEvent', {type, x: click.x, y: click.y, button: 'left', clickCount: 1});
      await page.until('usable', 250);
    }
    return {...page.seen};
  } finally {
    await page.close();
  }
}

// The static page: the document as it stands with the window shown, without a script, the
// program's preload or the page's policy (which allows no style written into an element's tag);
// and where Level 1's ">" lies in it.
const setup = await freshPage();
await setup.send('Page.navigate', {url: origin + '/'});
await setup.evaluate(`new Promise((resolve) => {
  const look = () => (document.querySelector('${kWindow}:not(.vw-shell)') ? resolve() : setTimeout(look, 5));
  look();
})`);
const document = await setup.evaluate(`(() => {
  const copy = document.documentElement.cloneNode(true);
  for (const node of copy.querySelectorAll('script, noscript, link[as=fetch], link[rel=manifest], meta[http-equiv]')) node.remove();
  return '<!DOCTYPE html>\\n' + copy.outerHTML;
})()`);
const raise = await setup.evaluate(`(() => {
  const label = [...document.querySelectorAll('${kWindow} *')]
      .find((node) => node.childElementCount === 0 && node.textContent === 'Level 1');
  const top = label.getBoundingClientRect().top;
  const button = [...document.querySelectorAll('${kWindow} *')].find((node) =>
    node.textContent === '>' && Math.abs(node.getBoundingClientRect().top - top) < 8);
  const box = button.getBoundingClientRect();
  return {x: box.left + box.width / 2, y: box.top + box.height / 2};
})()`);
await setup.close();
server.close();
const baseline = await serve(path.resolve(pageFolder), {'/static.html': ['text/html', document]});

const shown = [];
const usable = [];
const bare = [];
for (let i = 0; i < warmup + pairs; ++i) {
  // Whichever goes second finds the machine as the first left it: each goes first in turn.
  const runs = [async () => visit(baseline.origin + '/', raise), async () => visit(baseline.origin + '/static.html')];
  if (i % 2) runs.reverse();
  const results = [];
  for (const run of runs) results.push(await run());
  const [withProgram, withoutProgram] = i % 2 ? results.reverse() : results;
  if (i < warmup) continue;
  shown.push(withProgram.shown);
  usable.push(withProgram.usable);
  bare.push(withoutProgram.shown);
}
await chromium.close();
baseline.server.close();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const shownRatio = median(shown) / median(bare);
const usableRatio = median(usable) / median(bare);
const verdict = (ratio, bound) => `${ratio.toFixed(2)} (at most ${bound}: ${ratio <= bound ? 'yes' : 'NO'})`;
console.log(`a first visit, median of ${pairs} pairs after ${warmup} to warm up, Chromium headless, each load in a fresh context:`);
console.log(`  the page (WebAssembly): window shown  ${median(shown).toFixed(1)} ms, usable ${median(usable).toFixed(1)} ms`);
console.log(`  the same elements, static HTML: shown ${median(bare).toFixed(1)} ms`);
console.log(`  shown / static shown  ${verdict(shownRatio, kShownBound)}`);
console.log(`  usable / static shown ${verdict(usableRatio, kUsableBound)}`);
process.exit(shownRatio <= kShownBound && usableRatio <= kUsableBound ? 0 : 1);
