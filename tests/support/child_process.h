#pragma once

// Test bodies run in a child process: to lower limits or drop to an unprivileged user there.

#include <functional>

namespace testing_support {

// Runs body in a forked child and returns what it returned (0 to 255), so that a test can
// lower limits or drop privileges without touching the test process.
int runInChild(const std::function<int()>& body);

// Runs body in a child that has dropped to the unprivileged user "nobody" when started as root,
// so that file modes are really enforced.
int runUnprivileged(const std::function<int()>& body);

// In a child, drops to "nobody" when root; false when that fails.
bool dropPrivileges();

}  // namespace testing_support
