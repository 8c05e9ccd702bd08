#pragma once

// The html backend's message loop as its other files see it: a handler takes a number, which
// the page posts with an event (Module['vellmarkWindow'].post({handler})) to run it on the loop.

#include <functional>

namespace platform::window_backend {

// The handler's number; it is given the event's arrow, -1 for none.
int addHandler(std::function<void(int arrow)> handler);

}  // namespace platform::window_backend
