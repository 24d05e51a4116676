#pragma once

#include <functional>

namespace tt::test {

// Runs the event loop until done() holds or timeoutMs pass; returns done().
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void spinFor(int ms);

}  // namespace tt::test
