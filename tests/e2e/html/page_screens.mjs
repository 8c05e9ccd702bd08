// The page around the window on other screens: phones' touch screens, where every control must
// take a tap and the About box must be read whole; a dark scheme, which the page follows and
// the window does not; and index.html opened from the disk, which must say what to do.
//   node page_screens.mjs PAGE_FOLDER WORK_FOLDER PLAYWRIGHT_FOLDER [CHROMIUM]

import assert from 'node:assert/strict';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {boxShown, button, check, finish, inBrowser, pageFolder, serve} from './page_support.mjs';

const {server, origin} = await serve(path.resolve(pageFolder));

const meters = (page) => page.$$eval('[role=meter]', (all) => all.map((e) => e.textContent));
const centre = (box) => ({x: box.x + box.width / 2, y: box.y + box.height / 2});

// A tap in the middle of a control, which must be the control there and not something over it.
async function tap(page, locator) {
  await locator.scrollIntoViewIfNeeded();
  const {x, y} = centre(await locator.boundingBox());
  const there = await locator.evaluate((e, {x, y}) => {
    const hit = document.elementFromPoint(x, y);
    return e.contains(hit) ? '' : hit?.outerHTML.slice(0, 80);
  }, {x, y});
  assert.equal(there, '', `what lies over ${await locator.textContent()}`);
  await page.touchscreen.tap(x, y);
}

for (const [width, height] of [[320, 480], [360, 640]]) {
  await check(`a ${width}x${height} touch screen: the whole window, every control tapped, the About box whole`, async () => {
    const phone = {viewport: {width, height}, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
    await inBrowser('phone', phone, async (page) => {
      // A phone's browser has no File System Access picker: Open ROM is its file input.
      await page.addInitScript(() => { delete window.showOpenFilePicker; });
      await page.goto(origin + '/');
      await page.locator('.vellmark-note').waitFor();
      const frame = await page.locator('.vw-window').boundingBox();
      assert.ok(frame.x >= 0 && frame.x + frame.width <= width, `the window lies across ${JSON.stringify(frame)}`);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
      // The note lies under the whole window.
      const note = await page.locator('.vellmark-note').boundingBox();
      assert.ok(note.y >= frame.y + frame.height, `the note at ${note.y}, the window down to ${frame.y + frame.height}`);

      for (let level = 1; level <= 6; ++level) {
        await tap(page, button(page, `Raise Level ${level} time`));
        assert.equal((await meters(page))[level - 1], '10', `Level ${level} raised`);
        await tap(page, button(page, `Lower Level ${level} time`));
        assert.equal((await meters(page))[level - 1], '5', `Level ${level} lowered`);
      }
      await tap(page, page.locator('.vw-check'));
      await page.getByText('Marble Madness (E)', {exact: true}).waitFor();
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), tap(page, button(page, 'Open ROM...'))]);
      await chooser.setFiles([]);
      // Disabled until a ROM is open, but where a tap reaches it.
      await tap(page, button(page, 'Save ROM'));

      await tap(page, button(page, 'About...'));
      const about = await boxShown(page);
      assert.equal(about.text.split('\n')[0], 'Vellmark  version 1.00');
      const shown = await page.locator('dialog[open]').evaluate((dialog) => {
        const text = dialog.querySelector('p');
        const {height: lines} = text.getBoundingClientRect();
        text.style.whiteSpace = 'pre';
        const unbroken = text.getBoundingClientRect().height;
        text.style.whiteSpace = '';
        const box = dialog.getBoundingClientRect();
        return {left: box.left, right: box.right, top: box.top, bottom: box.bottom, lines, unbroken,
                pixels: parseFloat(getComputedStyle(text).fontSize)};
      });
      assert.ok(shown.left >= 0 && shown.right <= width && shown.top >= 0 && shown.bottom <= height,
                `the box lies across ${JSON.stringify(shown)}`);
      assert.equal(shown.lines, shown.unbroken, 'a line of the About text is broken');
      assert.ok(shown.pixels >= 12);
      await tap(page, page.locator('dialog[open] button'));
      await page.locator('dialog').waitFor({state: 'detached'});
    });
  });
}

await check('a dark scheme darkens the page, and the window and its boxes keep their look', async () => {
  await inBrowser('scheme', {}, async (page) => {
    await page.goto(origin + '/');
    await page.locator('.vellmark-note').waitFor();
    // The relative luminance of a computed colour, 0 black to 1 white.
    const luminance = (selector, property) => page.$eval(selector, (e, property) => {
      const [r, g, b] = getComputedStyle(e)[property].match(/[\d.]+/g).map((v) => Number(v) / 255)
          .map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    }, property);
    // Each look taken with the focus on no control.
    const looks = async () => {
      await page.evaluate(() => document.activeElement.blur());
      const window = await page.locator('.vw-window').screenshot();
      // From the keyboard: a pointer left over the window would change the look of what it is over.
      await button(page, 'About...').focus();
      await page.keyboard.press('Enter');
      // The box is centred on a fraction of a pixel: its edge shows the page behind it too.
      const {x, y, width, height} = await page.locator('dialog[open]').boundingBox();
      const [left, top] = [Math.ceil(x), Math.ceil(y)];
      const clip = {x: left, y: top, width: Math.floor(x + width) - left, height: Math.floor(y + height) - top};
      const box = {inside: await page.screenshot({clip}),
                   border: await page.$eval('dialog[open]', (d) => getComputedStyle(d).borderColor)};
      await page.keyboard.press('Enter');
      await page.locator('dialog').waitFor({state: 'detached'});
      return {window, box, page: await luminance('body', 'backgroundColor'),
              note: await luminance('.vellmark-note', 'color')};
    };
    const light = await looks();
    await page.emulateMedia({colorScheme: 'dark'});
    const dark = await looks();
    assert.ok(light.page > 0.9 && light.note < light.page, `light: ${light.page}, its note ${light.note}`);
    assert.ok(dark.page < 0.1 && dark.note > dark.page + 0.2, `dark: ${dark.page}, its note ${dark.note}`);
    assert.ok(dark.window.equals(light.window), 'the window looks otherwise in the dark scheme');
    assert.ok(dark.box.inside.equals(light.box.inside), 'the About box looks otherwise in the dark scheme');
    assert.equal(dark.box.border, light.box.border);
  });
});

await check('index.html opened from the disk says in words how to start Vellmark', async () => {
  await inBrowser('disk', {}, async (page) => {
    const thrown = [];
    page.on('pageerror', (error) => thrown.push(error.message));
    await page.goto(pathToFileURL(path.resolve(pageFolder, 'index.html')).href);
    const said = page.locator('#vellmark-from-disk');
    await said.waitFor();
    assert.match(await said.innerText(), /Serve this folder.*make web.*any static file server/s);
    await page.waitForTimeout(300);
    assert.equal(await page.locator('.vw-window').count(), 0);
    assert.deepEqual(thrown, []);
  });
});

server.close();
finish();
