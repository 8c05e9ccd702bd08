// The page's tools around the window, outside its frame: what the opened ROM is, the patch of the
// six shown times as a download, and a ROM dropped onto the page or handed over by the system
// ("Open with", the launch queue) opened as Open ROM... opens one. What is said and made is the
// program's (page_tools.cpp, called through Module['vellmarkPage']); this builds the controls and
// gives the program the page's files. F6 moves between the window and the tools.
// It runs before the program's script, so that it hears the window shown.
(() => {
  'use strict';
  const shown = new Promise((resolve) =>
    document.addEventListener('vellmark-window-shown', (event) => resolve(event.detail), {once: true}));
  let given = null;  // the file the next Open dialog is answered with
  let tools = null;

  const element = (tag, className, text) => {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text) made.textContent = text;
    return made;
  };

  function build(frame) {
    const panel = element('section', 'vellmark-tools');
    panel.setAttribute('aria-label', 'ROM tools');
    const buttons = element('div', 'vellmark-tools-buttons');
    buttons.hidden = true;
    const patch = (format, label) => {
      const button = element('button', '', label);
      button.type = 'button';
      button.addEventListener('click', () => download(format));
      buttons.append(button);
      return button;
    };
    const first = patch('bps', 'Download BPS patch');
    patch('ips', 'Download IPS patch');
    const region = element('p', 'vellmark-tools-region');
    region.setAttribute('role', 'status');
    const status = element('p', 'vellmark-tools-status');
    status.setAttribute('role', 'status');
    const facts = element('dl', 'vellmark-tools-facts');
    facts.setAttribute('aria-label', 'The ROM');
    facts.hidden = true;
    panel.append(buttons, region, status, facts);
    frame.after(panel);
    // Under the window, and under the page's note on saving where there is one, as wide as the
    // window is shown (scaled down on a phone).
    const place = () => {
      const box = frame.getBoundingClientRect();
      const note = document.querySelector('.vellmark-note');
      const bottom = Math.max(box.bottom, note ? note.getBoundingClientRect().bottom : 0);
      panel.style.left = box.left + scrollX + 'px';
      panel.style.top = bottom + scrollY + 8 + 'px';
      panel.style.maxWidth = Math.max(box.width, 320) + 'px';
    };
    place();
    new ResizeObserver(place).observe(frame);
    window.addEventListener('resize', place);
    // The window keeps Tab within its frame, as a desktop window does; F6 crosses to the tools
    // and back.
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'F6' || event.altKey || event.ctrlKey || event.metaKey) return;
      const inWindow = frame.contains(document.activeElement);
      if (inWindow && buttons.hidden) return;
      event.preventDefault();
      if (inWindow) first.focus();
      else (frame.querySelector('button, input') || frame).focus();
    });
    // A click or a key in the window may have turned the region switch: asked once the
    // window's own events of it are queued (a check box's change comes after its click).
    for (const kind of ['click', 'keyup'])
      frame.addEventListener(kind, () => { if (!buttons.hidden) setTimeout(noteRegion); });
    tools = {panel, buttons, region, status, facts};
  }

  const say = (line) => { tools.status.textContent = line; };

  async function noteRegion() {
    const answer = await Module['vellmarkPage'].call('region');
    tools.region.textContent = answer.done ? answer.text : '';
  }

  // What the ROM is, once the Open ROM under way has ended.
  async function describe() {
    const answer = await Module['vellmarkPage'].call('rom');
    const {buttons, facts} = tools;
    facts.replaceChildren();
    if (!answer.done) {
      say(answer.text);
      return;
    }
    say('');
    for (const line of answer.text.split('\n').filter(Boolean)) {
      const at = line.indexOf(': ');
      facts.append(element('dt', '', line.slice(0, at)), element('dd', '', line.slice(at + 2)));
    }
    facts.hidden = false;
    buttons.hidden = false;
    await noteRegion();
  }

  async function download(format) {
    const answer = await Module['vellmarkPage'].call('patch', format);
    if (!answer.done) {
      say(answer.text);
      return;
    }
    const patch = new Blob([answer.bytes], {type: 'application/octet-stream'});
    Module['vellmarkFiles'].offerDownload(answer.text, patch);
    say('Downloaded ' + answer.text + '.');
  }

  // Open ROM... for a file the page was given.
  async function open(file) {
    await shown;
    given = file;
    await Module['vellmarkPage'].call('open');
    given = null;
  }

  shown.then((frame) => {
    build(frame);
    // Every Open dialog, the browser's chooser or one answered with a given file, is followed by
    // what the ROM is.
    const files = Module['vellmarkFiles'];
    const pick = files.pick;
    files.pick = async function () {
      const file = given;
      given = null;
      const name = file ? this.choose(file) : await pick.apply(this, arguments);
      if (name) describe();
      return name;
    };
  });

  // A ROM dropped anywhere on the page, the window included: one file, never a folder.
  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', async (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
    // Taken while the drop lasts: the items are emptied once it has been handled.
    const entries = items.map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry());
    const handle = items.length === 1 && items[0].getAsFileSystemHandle
                       ? items[0].getAsFileSystemHandle().catch(() => null) : null;
    const file = items.length === 1 ? items[0].getAsFile() : null;
    await shown;
    if (items.length !== 1) {
      say('Drop one ROM file at a time: nothing was opened.');
      return;
    }
    const folder = () => {
      say('A folder is no ROM file: nothing was opened.');
    };
    if (entries[0] && entries[0].isDirectory) return folder();
    const picked = (await handle) || file;
    if (!picked || picked.kind === 'directory') return folder();
    say('');
    open(picked);
  });

  // "Open with Vellmark" from the system, where the installed page declares its file handlers.
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer((launch) => {
      if (launch.files && launch.files.length === 1) open(launch.files[0]);
    });
  }
})();
