#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Waits until the condition holds, checking it every pollMs (a millisecond or so by
// default); false when it still does not hold after the time-out.
inline bool waitUntil(const std::function<bool()>& condition, unsigned long timeoutMs, unsigned long pollMs = 1) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));  // poll
    }
    return true;
}

}  // namespace testsupport
