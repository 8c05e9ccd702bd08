// The page's side of the html window backend: the controls as HTML elements, their events queued
// for the program's message loop, and the modal dialogs the loop waits on.
//
// Every event a control raises goes into one queue, which the program's message loop takes in
// order on its own stack: a handler may then wait for a dialog (Asyncify) with no other handler
// running, as a desktop's modal loop does. While a handler waits on anything but a dialog (the
// files, say), the window says it is busy: the busy cursor, the control whose event it is shown
// disabled and deaf to clicks, and the tab asks before it closes. Tab and the wrap at either end
// of the chain are done here, with no round trip into the program.

Module['vellmarkWindow'] = (function () {
  'use strict';
  const controls = [null];  // by handle; 0 is none
  const queue = [];
  let wake = null;          // resolves the message loop's wait
  let tabChain = [];
  let iconLines = null;     // the program's icon, once given
  let working = null;       // the control whose event the program is handling
  let dialogs = 0;          // the dialogs up
  let K = null;             // window_backend.h's kinds, focus kinds and arrows, by name (define)
  const shippedFaces = new Set();
  const script = typeof document !== 'undefined' && document.currentScript
                     ? new URL(document.currentScript.src, location.href).pathname
                     : 'vellmark.js';

  // The window's busy look, while a handler runs and no dialog is up.
  let shownWorking = null;
  function showBusy() {
    const busy = working !== null && dialogs === 0;
    for (const c of controls) if (c && c.kind === K.Kind.Window) c.element.classList.toggle('vw-busy', busy);
    const shown = busy ? working : null;
    if (shown === shownWorking) return;
    if (shownWorking) {
      shownWorking.element.classList.remove('vw-working');
      focusTarget(shownWorking).removeAttribute('aria-disabled');
    }
    if (shown) {
      shown.element.classList.add('vw-working');
      focusTarget(shown).setAttribute('aria-disabled', 'true');
    }
    shownWorking = shown;
  }

  // The event the loop takes next: the handler of the one before has returned.
  function take(event) {
    working = event ? event.control : null;
    showBusy();
    return event;
  }

  if (typeof window !== 'undefined')
    window.addEventListener('beforeunload', (event) => {
      if (working === null || dialogs !== 0) return;
      event.preventDefault();
      event.returnValue = '';
    });

  function post(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // The element that takes the focus and the keys of a control.
  function focusTarget(c) { return c.input || c.element; }

  function make(kind, parent) {
    const id = controls.length;
    let c;
    switch (kind) {
      case K.Kind.Window: {  // a frame with its caption bar around the client area
        const element = document.createElement('section');
        element.className = 'vw-window';
        const bar = document.createElement('div');
        bar.className = 'vw-caption';
        bar.id = 'vw-caption-' + id;
        const icon = document.createElement('canvas');
        icon.className = 'vw-icon';
        icon.width = icon.height = 16;
        icon.setAttribute('aria-hidden', 'true');
        const title = document.createElement('span');
        bar.append(icon, title);
        const client = document.createElement('div');
        client.className = 'vw-client';
        element.append(bar, client);
        element.setAttribute('aria-labelledby', bar.id);
        element.hidden = true;
        document.body.append(element);
        drawIcon(icon);
        c = {kind, element, title, client, icon};
        break;
      }
      case K.Kind.GroupBox: {  // a group named by its caption, drawn on its etched border
        const element = document.createElement('div');
        element.className = 'vw-group';
        element.setAttribute('role', 'group');
        const title = document.createElement('span');
        title.className = 'vw-group-caption';
        title.id = 'vw-group-' + id;
        element.append(title);
        element.setAttribute('aria-labelledby', title.id);
        c = {kind, element, title, client: element};
        break;
      }
      case K.Kind.Label: {  // what the program writes into it later is news, read out as it changes
        const element = document.createElement('span');
        element.className = 'vw-label';
        element.setAttribute('aria-live', 'polite');
        element.setAttribute('aria-atomic', 'true');
        c = {kind, element, title: element, client: element};
        break;
      }
      case K.Kind.Button: {
        const element = document.createElement('button');
        element.type = 'button';
        element.className = 'vw-button';
        c = {kind, element, title: element, client: element};
        break;
      }
      case K.Kind.CheckBox: {  // the box and its caption in one label, so a click on either ticks it
        const element = document.createElement('label');
        element.className = 'vw-check';
        const input = document.createElement('input');
        input.type = 'checkbox';
        const title = document.createElement('span');
        element.append(input, title);
        c = {kind, element, title, client: element, input};
        break;
      }
    }
    c.id = id;
    c.element.dataset.handle = id;
    if (parent) controls[parent].client.append(c.element);
    controls.push(c);
    focusTarget(c).addEventListener('keydown', (event) => onKey(c, event));
    return id;
  }

  // Tab and Shift+Tab through the chain, wrapping, past what is disabled or takes no Tab; the
  // arrow keys go to the program, which moves the focus itself.
  function onKey(c, event) {
    // Each control takes its own keys; a key bubbling out of a control inside it is not its.
    if (event.target !== focusTarget(c) || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === 'Tab') {
      const next = nextTabStop(c, event.shiftKey ? -1 : 1);
      if (!next) return;
      event.preventDefault();
      focusTarget(next).focus({preventScroll: true});
      return;
    }
    const {Forward, Back} = K.Arrow;
    const arrow = {ArrowRight: Forward, ArrowDown: Forward, ArrowLeft: Back, ArrowUp: Back}[event.key];
    if (arrow !== undefined && c.onArrow !== undefined && !event.shiftKey) {
      event.preventDefault();  // no scrolling of the page
      post({handler: c.onArrow, arrow, control: c});
    }
  }

  // The tab stop after (or before) a control in the chain, which need not be a stop itself.
  function nextTabStop(c, step) {
    const count = tabChain.length;
    const at = tabChain.indexOf(c);
    if (at < 0) return null;
    for (let i = 1; i <= count; ++i) {
      const s = tabChain[(at + step * i + count * 2) % count];
      if (s.tabStop && !focusTarget(s).disabled) return s;
    }
    return null;
  }

  function showValue(c) {
    const text = c.title.textContent;
    c.element.setAttribute('aria-valuetext', text);
    if (/^[0-9]+$/.test(text)) c.element.setAttribute('aria-valuenow', text);
    else c.element.removeAttribute('aria-valuenow');
  }

  // The window has no part of the page outside it: nothing but the dialogs takes input while one
  // is up.
  function modal(on) {
    dialogs += on ? 1 : -1;
    for (const c of controls) if (c && c.kind === K.Kind.Window) c.element.inert = dialogs !== 0;
    showBusy();
  }

  // The program's 16-colour XPM icon, from the program's memory, drawn into the caption bar.
  function drawXpm(pointer) {
    const line = (i) => UTF8ToString(HEAP32[(pointer >> 2) + i]);
    const header = line(0).trim().split(/\s+/).map(Number);
    const lines = [];
    for (let i = 0; i < 1 + header[2] + header[1]; ++i) lines.push(line(i));
    iconLines = lines;
    for (const c of controls) if (c && c.kind === K.Kind.Window) drawIcon(c.icon);
  }

  function drawIcon(canvas) {
    const lines = iconLines;
    if (!lines) return;
    const [width, height, colours, perPixel] = lines[0].trim().split(/\s+/).map(Number);
    const palette = {};
    for (let i = 1; i <= colours; ++i) {
      const line = lines[i];
      const match = /\sc\s+(\S+)/.exec(line.slice(perPixel));
      palette[line.slice(0, perPixel)] = match && match[1] !== 'None' ? match[1] : null;
    }
    const context = canvas.getContext('2d');
    for (let y = 0; y < height; ++y) {
      const row = lines[1 + colours + y];
      for (let x = 0; x < width; ++x) {
        const colour = palette[row.substr(x * perPixel, perPixel)];
        if (!colour) continue;
        context.fillStyle = colour;
        context.fillRect(x, y, 1, 1);
      }
    }
  }

  // Made when first measured: the layer's own tests load this under Node, with no document.
  let measure = null;

  return {
    // Given by the program as it starts.
    define(constants) { K = constants; },
    get kinds() { return K; },
    // An event as one number for the program: its handler's number times four, plus one more than
    // its arrow's (0 for a click); -1 for none. window_backend.cpp's dispatch unpacks it.
    packed(event) {
      if (!event) return -1;
      return event.handler * 4 + (event.arrow === undefined ? 0 : event.arrow + 1);
    },
    // What next() or poll() gives, packed; none where the page threw, so that the wait ends.
    async packedEvent(wait) {
      try {
        return this.packed(await this[wait]());
      } catch (error) {
        console.error('the next event was lost: ' + error);
        return -1;
      }
    },
    script,
    controls,
    shippedFaces,
    make,
    post,
    modal,
    drawXpm,
    focusTarget,
    // Text for the program, in memory it frees.
    cString(text) {
      const size = lengthBytesUTF8(text) + 1;
      const bytes = _malloc(size);
      stringToUTF8(text, bytes, size);
      return bytes;
    },
    setCaption(handle, caption) {
      const c = controls[handle];
      c.title.textContent = caption;
      if (c.kind === K.Kind.Window) document.title = caption;
      if (c.valueName !== undefined) showValue(c);
    },
    setFont(handle, face, pixels) {
      const c = controls[handle];
      c.font = {face, pixels};
      c.element.style.fontFamily = '"' + face + '"';
      c.element.style.fontSize = pixels + 'px';
    },
    setBounds(handle, left, top, width, height) {
      const style = controls[handle].element.style;
      style.left = left + 'px';
      style.top = top + 'px';
      style.width = width + 'px';
      style.height = height + 'px';
    },
    // Where ARIA tells a value from a name: a meter over the byte's range, its text the value,
    // read when asked for rather than called out at every step.
    setValueName(handle, name) {
      const c = controls[handle];
      c.valueName = name;
      c.element.setAttribute('role', 'meter');
      c.element.removeAttribute('aria-live');
      c.element.removeAttribute('aria-atomic');
      c.element.setAttribute('aria-label', name);
      c.element.setAttribute('aria-valuemin', '0');
      c.element.setAttribute('aria-valuemax', '255');
      showValue(c);
    },
    // At its designed place while the page has room for it there, else as near as fits.
    place(c) {
      if (!c.place || c.element.hidden) return;
      const room = (size, outer) => Math.max(0, size - outer);
      c.element.style.left =
          Math.min(c.place.left, room(document.documentElement.clientWidth, c.element.offsetWidth)) + 'px';
      c.element.style.top =
          Math.min(c.place.top, room(document.documentElement.clientHeight, c.element.offsetHeight)) + 'px';
    },
    show(handle) {
      const c = controls[handle];
      // The page's shell, the same window drawn before the program ran, gives way to it, and the
      // clicks made on it are made again here.
      const shell = c.kind === K.Kind.Window && document.querySelector('.vw-shell');
      if (shell) shell.replaceWith(c.element);
      c.element.hidden = false;
      this.place(c);
      if (!this.placing) {
        this.placing = true;
        window.addEventListener('resize', () => {
          for (const w of controls) if (w && w.kind === K.Kind.Window) this.place(w);
        });
      }
      if (c.pendingFocus) focusTarget(c.pendingFocus).focus({preventScroll: true});
      c.pendingFocus = null;
      document.dispatchEvent(new CustomEvent('vellmark-window-shown', {detail: c.element}));
      if (shell) {
        for (const early of (window.vellmarkEarlyClicks || []).splice(0))
          if (controls[early]) focusTarget(controls[early]).click();
      }
    },
    // The box is drawn 13 pixels square with 4 pixels before its caption (html_window.css).
    checkBoxWidth(font, caption) { return 13 + 4 + this.textSize(font.face, font.pixels, caption)[0]; },
    checkBoxHeight(font) { return Math.max(13, this.textSize(font.face, font.pixels, '0')[1]); },
    setTabChain(handles) { tabChain = handles.map((h) => controls[h]); },
    setFocusKind(handle, focus) {
      const c = controls[handle];
      const target = focusTarget(c);
      c.tabStop = focus === K.Focus.TabStop;
      if (focus === K.Focus.None) {
        target.removeAttribute('tabindex');
        if (c.kind === K.Kind.Button || c.kind === K.Kind.CheckBox) target.tabIndex = -1;
      }
      if (focus === K.Focus.ArrowsOnly) {
        target.tabIndex = -1;
        // Only the arrow keys give it the focus, not a click.
        target.addEventListener('mousedown', (event) => event.preventDefault());
      }
    },
    // A click on the control, for its handler; none while its last is still being handled.
    onClick(handle, handler) {
      const c = controls[handle];
      focusTarget(c).addEventListener('click', (event) => {
        if (c === working) {
          event.preventDefault();  // a check box keeps its tick
          return;
        }
        post({handler, control: c});
      });
    },
    // The next event for the message loop, waiting for one.
    async next() {
      take(null);
      while (queue.length === 0) await new Promise((resolve) => { wake = resolve; });
      return take(queue.shift());
    },
    // The next event that is already waiting, after letting the browser deliver its input.
    async poll() {
      take(null);
      await new Promise((resolve) => setTimeout(resolve, 0));
      return take(queue.length ? queue.shift() : null);
    },
    // A modal box: the title in its caption bar, the text, an error icon where asked for, one OK
    // button, which Enter clicks and Escape stands for. Resolves once it is closed; where the page
    // cannot show it, once the browser's own alert has said the text.
    async messageBox(title, text, stop) {
      try {
        await this.box(title, text, stop);
      } catch (error) {
        console.error('the box could not be shown: ' + error);
        alert(title + '\n\n' + text.replace(/\r\n/g, '\n'));
      }
    },
    async box(title, text, stop) {
      const before = document.activeElement;
      const dialog = document.createElement('dialog');
      dialog.className = 'vw-box';
      const id = 'vw-box-' + controls.length + '-' + Date.now();
      const bar = document.createElement('div');
      bar.className = 'vw-caption';
      bar.id = id + '-title';
      bar.textContent = title;
      const body = document.createElement('div');
      body.className = 'vw-box-body';
      if (stop) {
        const icon = document.createElement('span');
        icon.className = 'vw-stop';
        icon.setAttribute('aria-hidden', 'true');
        body.append(icon);
      }
      const message = document.createElement('p');
      message.id = id + '-text';
      message.textContent = text.replace(/\r\n/g, '\n');
      body.append(message);
      const buttons = document.createElement('div');
      buttons.className = 'vw-box-buttons';
      const ok = document.createElement('button');
      ok.type = 'button';
      ok.className = 'vw-button';
      ok.textContent = 'OK';
      buttons.append(ok);
      dialog.append(bar, body, buttons);
      dialog.setAttribute('role', stop ? 'alertdialog' : 'dialog');
      dialog.setAttribute('aria-labelledby', bar.id);
      dialog.setAttribute('aria-describedby', message.id);
      document.body.append(dialog);
      const closed = new Promise((resolve) => dialog.addEventListener('close', resolve));
      ok.addEventListener('click', () => dialog.close());
      modal(true);
      try {
        dialog.showModal();
        ok.focus();
        document.dispatchEvent(new CustomEvent('vellmark-box', {detail: dialog}));
        await closed;
      } finally {
        dialog.remove();
        modal(false);
        if (before && before.isConnected) before.focus({preventScroll: true});
      }
    },
    // The file layer's chooser is up (chosen_files.h): the window is inert meanwhile, and the
    // focus goes back where it was.
    beginChooser() {
      this.beforeChooser = document.activeElement;
      modal(true);
    },
    endChooser() {
      modal(false);
      const before = this.beforeChooser;
      if (before && before.isConnected) before.focus({preventScroll: true});
    },
    textSize(face, pixels, text) {
      if (!measure) measure = document.createElement('canvas').getContext('2d');
      measure.font = pixels + 'px "' + face + '"';
      const metrics = measure.measureText(text);
      return [Math.ceil(metrics.width),
              Math.round(metrics.fontBoundingBoxAscent) +
                  Math.round(metrics.fontBoundingBoxDescent)];
    },
    // Shipped faces only: a face of the visitor's system would make the window differ from one
    // machine to the next.
    async loadFaces() {
      await document.fonts.ready;
      for (const face of document.fonts) {
        try {
          await face.load();
          shippedFaces.add(face.family.replace(/^["']|["']$/g, '').toLowerCase());
        } catch (error) {
          // A face that does not load is not there.
        }
      }
    },
  };
})();
