// The window as the program lays it out, for the page to hold, so that a first visit shows it
// before the program has started: the page is loaded once in headless Chromium at build time and
// its window taken as the program made it. Prints {markup, style} as JSON: the window's markup
// with no style in its tags (the page's policy allows none there), and the rules that place and
// size each of its parts instead. The icon the program draws is kept beside the page as a picture.
//   node write_shell.mjs PAGE_FOLDER WORK_FOLDER
// VELLMARK_CHROMIUM names the browser (else /usr/bin/chromium).

import fs from 'node:fs';
import path from 'node:path';

import {launch, serve} from '../../tests/support/chromium.mjs';

const [pageFolder, workFolder] = process.argv.slice(2).map((folder) => path.resolve(folder));
const kIcon = 'vellmark-icon-16.png';

const {server, origin} = await serve(pageFolder);
const chromium = await launch(path.join(workFolder, 'shell-profile'));
try {
  await chromium.send('Runtime.enable');
  await chromium.send('Page.enable');
  await chromium.send('Page.navigate', {url: origin + '/'});
  const {result, exceptionDetails} = await chromium.send('Runtime.evaluate', {
    awaitPromise: true,
    returnByValue: true,
    expression: `new Promise((resolve, reject) => {
      const deadline = Date.now() + 30000;
      const look = () => {
        const shown = document.querySelector('.vw-window:not([hidden])');
        if (!shown) {
          if (Date.now() > deadline) reject(new Error('the window did not show'));
          else setTimeout(look, 10);
          return;
        }
        document.fonts.ready.then(() => {
          const shell = shown.cloneNode(true);
          shell.classList.add('vw-shell');
          // Placed as the program places its window: at its designed place while the page has
          // room for it there, else as near as fits. Narrower than the window, where the program
          // scales it down, the shell is not shown.
          const window = Module['vellmarkWindow'].controls[Number(shown.dataset.handle)];
          const near = (designed, outer) => 'max(0px, min(' + designed + 'px, calc(100% - ' + outer + 'px)))';
          shell.style.left = near(window.place.left, shown.offsetWidth);
          shell.style.top = near(window.place.top, shown.offsetHeight);
          const rules = [];
          [shell, ...shell.querySelectorAll('[style]')].forEach((part, i) => {
            part.classList.add('vw-s' + i);
            rules.push((i ? '.vw-shell .vw-s' : '.vw-shell.vw-s') + i + ' { ' + part.style.cssText + ' }');
            part.removeAttribute('style');
          });
          rules.push('@media (max-width: ' + (shown.offsetWidth - 1) + 'px) { .vw-shell { visibility: hidden; } }');
          const icon = document.createElement('img');
          icon.className = 'vw-icon';
          icon.src = '${kIcon}';
          icon.width = icon.height = 16;
          icon.alt = '';
          icon.setAttribute('aria-hidden', 'true');
          shell.querySelector('canvas.vw-icon').replaceWith(icon);
          resolve({markup: shell.outerHTML, style: rules.join('\\n'),
                   icon: shown.querySelector('canvas.vw-icon').toDataURL('image/png')});
        });
      };
      look();
    })`,
  });
  if (exceptionDetails) throw new Error('the page: ' + (exceptionDetails.exception?.description ?? exceptionDetails.text));
  const {markup, style, icon} = result.value;
  fs.writeFileSync(path.join(pageFolder, kIcon), Buffer.from(icon.split(',')[1], 'base64'));
  process.stdout.write(JSON.stringify({markup, style}));
} finally {
  await chromium.close();
  server.close();
}
