// The page's side of its calls into the program (page_calls.h): call(name, text) resolves with
// {done, text, bytes} once the program's message loop has run it; calls are answered in the
// order they were made, as the loop takes its events.
Module['vellmarkPage'] = (function () {
  'use strict';
  const handlers = new Map();  // by name, the message loop's numbers
  const waiting = [];          // the calls posted and not yet answered, oldest first
  return {
    offer(name, handler) { handlers.set(name, handler); },
    offers(name) { return handlers.has(name); },
    call(name, text = '') {
      if (!handlers.has(name)) return Promise.reject(new Error('the program answers no ' + name));
      return new Promise((resolve) => {
        waiting.push({text, resolve});
        Module['vellmarkWindow'].post({handler: handlers.get(name)});
      });
    },
    argument() { return waiting[0].text; },
    answer(done, text, bytes) { waiting.shift().resolve({done, text, bytes}); },
  };
})();
