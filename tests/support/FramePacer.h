#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace testsupport {

// The frame clock of a fake game: frame n is due n periods after the start, whatever the
// work between frames took, so the game keeps its rate instead of drifting below it. A
// frame that comes later than its successor was due moves the schedule on from now: a slow
// moment gives no burst of frames.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(std::chrono::milliseconds period) : period(period), due(Clock::now() + period) {}

    // True once the next frame is due.
    bool isDue() const { return Clock::now() >= due; }
    // Waits until the next frame is due, then schedules the one after it.
    void wait() {
        std::this_thread::sleep_until(due);
        advance();
    }
    // Schedules the frame after the one now due (for callers that wait by isDue()).
    void advance() { due = std::max(due + period, Clock::now()); }

private:
    std::chrono::milliseconds period;
    Clock::time_point due;
};

}  // namespace testsupport
