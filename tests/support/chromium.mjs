// Debian's Chromium, headless, driven over its DevTools pipe with no package besides Node: a fresh
// profile inside the build folder, one page, and the protocol's commands and events. For the
// window suite's runner and the page's benchmark; the end-to-end test drives it with playwright.

import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const kChromium = process.env.VELLMARK_CHROMIUM || '/usr/bin/chromium';

// The flags of a quiet browser: nothing fetched of its own, no first-run pages.
export function chromiumFlags(profile) {
  const flags = ['--headless', '--disable-gpu', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--no-first-run',
                 '--user-data-dir=' + profile];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

// Chromium's environment: its crash database (under the configuration folder whatever the
// profile) and the settings cache of its toolkit in the folder given, not in the home folder. Its
// temporary files, its singleton's socket among them, stay in the test's temporary folder, whose
// path is short enough for a socket's wherever the build folder is.
export function chromiumEnvironment(folder) {
  return {...process.env, XDG_CONFIG_HOME: path.join(folder, 'config'),
          XDG_CACHE_HOME: path.join(folder, 'cache'), GSETTINGS_BACKEND: 'memory'};
}

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.woff': 'font/woff', '.ttf': 'font/ttf', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.css': 'text/css', '.webmanifest': 'application/manifest+json',
};

// A static server of a folder on 127.0.0.1, with pages of its own by path (extra), and the
// requests it was asked for.
export function serve(folder, extra = {}) {
  const asked = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    asked.push(name);
    if (extra[name] !== undefined) {
      const [type, body] = extra[name];
      response.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-store'}).end(body);
      return;
    }
    const file = path.join(folder, path.normalize(name.replace(/\/$/, '/index.html')));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    server, asked, origin: `http://127.0.0.1:${server.address().port}`,
  })));
}

// The browser and its first page: send(method, params) to the page's session, on(event, handler).
// Rejects with one line saying why when the browser ends before it answers, as it does when it
// cannot start.
export async function launch(profile, extraFlags = []) {
  fs.rmSync(profile, {recursive: true, force: true});
  fs.mkdirSync(profile, {recursive: true});
  const browser = spawn(kChromium, [...chromiumFlags(profile), '--remote-debugging-pipe', ...extraFlags,
                                    'about:blank'],
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
                         env: chromiumEnvironment(path.dirname(profile))});
  let stderr = '';
  browser.stderr.on('data', (data) => { stderr = (stderr + data).slice(-4000); });
  const toBrowser = browser.stdio[3];
  const fromBrowser = browser.stdio[4];
  let nextId = 1;
  const waiting = new Map();
  const handlers = new Map();
  let buffered = Buffer.alloc(0);
  fromBrowser.on('data', (data) => {
    buffered = Buffer.concat([buffered, data]);
    for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
      const message = JSON.parse(buffered.subarray(0, end).toString());
      buffered = buffered.subarray(end + 1);
      if (message.id !== undefined && waiting.has(message.id)) {
        const {resolve, reject, method} = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(method + ': ' + message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const handler of handlers.get(message.method) || []) handler(message.params, message.sessionId);
      }
    }
  });
  // Why the browser is gone, once it is: every command waiting, and any sent later, fails with it.
  let gone = null;
  const end = (why) => {
    if (gone) return;
    const said = stderr.trim().split('\n').pop();
    gone = `Chromium (${kChromium}) ${why}` + (said ? ': ' + said.trim() : '');
    for (const {reject} of waiting.values()) reject(new Error(gone));
    waiting.clear();
  };
  // A browser that could not be started raises an error and no exit.
  const exited = new Promise((resolve) => {
    browser.on('exit', (code, signal) => {
      end('ended with ' + (signal || 'status ' + code));
      resolve();
    });
    browser.on('error', (error) => {
      end('could not start: ' + error.message);
      resolve();
    });
  });
  // A write to a browser that has ended: its exit says why.
  toBrowser.on('error', () => {});
  const raw = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    if (gone) {
      reject(new Error(gone));
      return;
    }
    const id = nextId++;
    waiting.set(id, {resolve, reject, method});
    toBrowser.write(JSON.stringify({id, method, params, ...(sessionId ? {sessionId} : {})}) + '\0');
  });
  const on = (event, handler) => {
    if (!handlers.has(event)) handlers.set(event, []);
    handlers.get(event).push(handler);
  };
  let sessionId;
  try {
    const {targetInfos} = await raw('Target.getTargets');
    const target = targetInfos.find((t) => t.type === 'page');
    ({sessionId} = await raw('Target.attachToTarget', {targetId: target.targetId, flatten: true}));
  } catch (error) {
    browser.kill('SIGKILL');
    await exited;
    fs.rmSync(profile, {recursive: true, force: true});
    throw error;
  }
  return {
    send: (method, params) => raw(method, params, sessionId),
    browserSend: raw,
    on,
    stderr: () => stderr,
    async close() {
      await raw('Browser.close').catch(() => {});
      const timer = setTimeout(() => browser.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}
