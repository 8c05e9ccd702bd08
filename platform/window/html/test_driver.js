// The page's side of the html test driver: asks the runner outside the browser (test_runner.mjs)
// for real input through Chromium's DevTools, reads the controls as the page has them, and
// reads and closes the window's message boxes; the runner answers the file chooser.

Module['vellmarkDriver'] = (function () {
  'use strict';
  const vw = () => Module['vellmarkWindow'];
  const replies = new Map();
  let nextRequest = 1;
  let choosersExpected = 0;
  let boxes = [];  // the boxes read since the last take

  // One request to the runner, answered once Chromium has done it.
  function ask(request) {
    const id = nextRequest++;
    return new Promise((resolve) => {
      replies.set(id, resolve);
      globalThis.vellmarkRunner(JSON.stringify(Object.assign({id}, request)));
    });
  }

  const element = (handle) => vw().focusTarget(vw().controls[handle]);

  // Read and closed as soon as they show, with the OK button, as a person would.
  document.addEventListener('vellmark-box', (event) => {
    const dialog = event.detail;
    const ok = dialog.querySelector('button');
    boxes.push({
      title: dialog.querySelector('.vw-caption').textContent,
      text: dialog.querySelector('p').textContent,
      icon: dialog.querySelector('.vw-stop') !== null,
      buttons: dialog.querySelectorAll('button').length,
      // Enter clicks the focused OK; Escape closes a modal dialog as OK does.
      okIsDefaultAndCancel: document.activeElement === ok && dialog.matches(':modal'),
    });
    setTimeout(() => ok.click());
  });

  return {
    reply(id, value) {
      const resolve = replies.get(id);
      replies.delete(id);
      resolve(value);
    },
    ask,
    exit(code) { return ask({op: 'exit', code}); },
    async click(handle) {
      const box = element(handle).getBoundingClientRect();
      await ask({op: 'click', x: box.left + box.width / 2, y: box.top + box.height / 2});
    },
    async press(key) { await ask({op: 'press', key}); },
    focused() {
      const e = document.activeElement;
      const control = e && e.closest('[data-handle]');
      return control ? Number(control.dataset.handle) : 0;
    },
    async heard(handle) {
      return ask({op: 'heard', selector: `[data-handle="${handle}"]`, input: vw().controls[handle].kind === vw().kinds.Kind.CheckBox});
    },
    bounds(handle) {
      const e = vw().controls[handle].element;
      return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight];
    },
    clientSize(handle) {
      const c = vw().controls[handle].client;
      return [c.offsetWidth, c.offsetHeight];
    },
    frame(handle) {
      const box = vw().controls[handle].element.getBoundingClientRect();
      return [Math.round(box.left), Math.round(box.top), Math.round(box.width), Math.round(box.height)];
    },
    // What dragging a border would ask of the frame: another size.
    drag(handle, width, height) {
      const style = vw().controls[handle].element.style;
      style.width = width + 'px';
      style.height = height + 'px';
    },
    shownFont(handle) {
      const style = getComputedStyle(vw().controls[handle].element);
      return [style.fontFamily.replace(/^["']|["']$/g, ''), Math.round(parseFloat(style.fontSize))];
    },
    expectChooser() { ++choosersExpected; },
    // The runner saw the chooser open, from the click, and closes it with no file: whether the
    // test expected it.
    chooserOpened() {
      if (choosersExpected === 0) return false;
      --choosersExpected;
      return true;
    },
    takeBoxes() {
      const taken = boxes;
      boxes = [];
      return taken;
    },
  };
})();
