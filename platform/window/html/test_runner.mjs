// Runs a window test program of the browser build in headless Chromium, as the test's emulator:
// a page of its own with the window's look and face, the program's output on ours, its status
// as ours. The program's driver (test_driver.js) asks us for what only the DevTools protocol
// gives: real clicks and key presses, the accessibility tree, the file chooser opening, and the
// program run again on a screen of another resolution.
//   node test_runner.mjs PROGRAM.js [ARGUMENTS...]

import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launch, serve} from '../../../tests/support/chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [program, ...programArguments] = process.argv.slice(2);
const folder = path.dirname(path.resolve(program));
const scale = Number(process.env.VELLMARK_DEVICE_SCALE || 1);
const face = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';

// The program's page: no File System Access picker, so that the chooser is the file input, which
// the protocol can see open.
const page = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>${path.basename(program)}</title>
<style>
@font-face { font-family: "DejaVu Sans"; src: url(/__face.ttf) format("truetype"); }
body { margin: 0; }
${fs.readFileSync(path.join(here, 'html_window.css'), 'utf8')}
</style>
<script>
delete window.showOpenFilePicker;
var Module = {arguments: ${JSON.stringify(programArguments)},
              print: (text) => console.log(text), printErr: (text) => console.error(text)};
</script>
<script src="${path.basename(program)}"></script>
</head><body></body></html>`;

const {server, origin} = await serve(folder, {
  '/__test.html': ['text/html', page],
  '/__face.ttf': ['font/ttf', fs.readFileSync(face)],
});
// A browser that cannot start is said in one line.
const chromium = await launch(path.join(folder, 'chromium-profiles', String(process.pid))).catch((error) => {
  console.error(error.message);
  server.close();
  process.exit(1);
});
let unexpected = 0;
let finish;
const finished = new Promise((resolve) => { finish = resolve; });

const keys = {
  'Tab': {key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9},
  'Shift+Tab': {key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, modifiers: 8},
  'Enter': {key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r'},
  'NumpadEnter': {key: 'Enter', code: 'NumpadEnter', windowsVirtualKeyCode: 13, text: '\r', location: 3},
  'Space': {key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' '},
  'Escape': {key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27},
  'ArrowLeft': {key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37},
  'ArrowUp': {key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38},
  'ArrowRight': {key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39},
  'ArrowDown': {key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40},
};

const evaluate = async (expression) =>
  (await chromium.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true})).result.value;

function runAgain(filter, dotsPerInch) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [fileURLToPath(import.meta.url), program, '--gtest_filter=' + filter],
                        {stdio: 'inherit', env: {...process.env, VELLMARK_DEVICE_SCALE: String(dotsPerInch / 96)}});
    child.on('exit', (code) => resolve(code === null ? -1 : code));
  });
}

async function handle(request) {
  switch (request.op) {
    case 'click':
      for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
        await chromium.send('Input.dispatchMouseEvent',
                            {type, x: request.x, y: request.y, button: 'left', clickCount: 1});
      return null;
    case 'press': {
      const key = keys[request.key];
      await chromium.send('Input.dispatchKeyEvent', {type: key.text ? 'keyDown' : 'rawKeyDown', ...key});
      await chromium.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key, text: undefined});
      return null;
    }
    case 'heard': {
      const selector = request.selector + (request.input ? ' input' : '');
      const {result} = await chromium.send('Runtime.evaluate',
                                           {expression: `document.querySelector(${JSON.stringify(selector)})`});
      const {nodes} = await chromium.send('Accessibility.getPartialAXTree',
                                          {objectId: result.objectId, fetchRelatives: false});
      const node = nodes[0] || {};
      const text = (field) => (node[field] && node[field].value !== undefined ? String(node[field].value) : '');
      return {name: text('name'), value: text('value'), description: text('description')};
    }
    case 'runAgain':
      return runAgain(request.filter, request.dotsPerInch);
    case 'exit':
      finish(request.code);
      return null;
    default:
      throw new Error('no such request: ' + request.op);
  }
}

chromium.on('Runtime.bindingCalled', async ({name, payload}) => {
  if (name !== 'vellmarkRunner') return;
  const request = JSON.parse(payload);
  const value = await handle(request);
  // The page that asked to end is gone by now.
  if (request.op !== 'exit')
    await evaluate(`Module['vellmarkDriver'].reply(${request.id}, ${JSON.stringify(value)})`);
});
chromium.on('Runtime.consoleAPICalled', ({type, args}) => {
  const text = args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' ');
  (type === 'error' ? process.stderr : process.stdout).write(text + '\n');
});
chromium.on('Runtime.exceptionThrown', ({exceptionDetails}) => {
  console.error('the page threw: ' + (exceptionDetails.exception?.description || exceptionDetails.text));
  finish(1);
});
// The chooser opened from a click, closed as a person cancels it (the input's cancel event, as the
// browser raises it), whether or not the test expected it.
chromium.on('Page.fileChooserOpened', async ({backendNodeId}) => {
  if (!(await evaluate("Module['vellmarkDriver'].chooserOpened()"))) {
    console.error('an Open dialog showed that the test did not expect');
    ++unexpected;
  }
  const {object} = await chromium.send('DOM.resolveNode', {backendNodeId});
  await chromium.send('Runtime.callFunctionOn', {
    objectId: object.objectId, functionDeclaration: "function () { this.dispatchEvent(new Event('cancel')); }",
  });
});

await chromium.send('Page.enable');
await chromium.send('Runtime.enable');
await chromium.send('Runtime.addBinding', {name: 'vellmarkRunner'});
await chromium.send('Page.setInterceptFileChooserDialog', {enabled: true});
if (scale !== 1)
  await chromium.send('Emulation.setDeviceMetricsOverride',
                      {width: 1024, height: 768, deviceScaleFactor: scale, mobile: false});
await chromium.send('Page.navigate', {url: origin + '/__test.html'});
const code = await finished;
await chromium.close();
server.close();
process.exit(code !== 0 ? code : unexpected ? 1 : 0);
