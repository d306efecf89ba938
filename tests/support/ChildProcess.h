#pragma once
// Runs a piece of a test in a child process: for limits and users that must not touch the test runner.
#include <functional>
#include <string>

namespace testing_support {

/// Runs `body` in a forked child and returns its exit code (body's result), or -signal when it was killed.
/// With `unprivileged`, a child of root first becomes the user "nobody", so that file permissions apply.
int RunInChild(const std::function<int()>& body, bool unprivileged = false);

/// The user id the unprivileged child runs as (its own when the tests do not run as root).
unsigned UnprivilegedUid();

}  // namespace testing_support
