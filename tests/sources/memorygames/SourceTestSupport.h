#pragma once

#include <algorithm>
#include <string>

#include "engine/profile/SourceProfile_1.h"
#include "sources/interface/SourceDevice.h"
#include "sources/interface/SourceOutput.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FakeClock.h"

// What the memory-reading sources' tests share: the clock driven by hand (installed before
// any source is made, since sources read its frequency when they are made), the message
// sink, and a profile.
namespace memorytest {

class SourceFixture {
public:
    SourceFixture() : programLog(testsupport::CapturingLogger::install()) {}

    // How many of the sink's lines equal line.
    long count(const std::wstring& line) const { return std::count(log.lines.begin(), log.lines.end(), line); }
    std::wstring lastLine() const { return log.lines.empty() ? std::wstring() : log.lines.back(); }

    // Calls connect every simulated second, as the dispatcher does, until it succeeds or
    // seconds have passed; returns how many seconds passed.
    int connectWithin(Source::SourceDevice& source, int seconds) {
        for (int elapsed = 0; elapsed <= seconds; ++elapsed) {
            if (source.connect()) {
                return elapsed;
            }
            clock.advanceSeconds(1.0);
        }
        return -1;
    }

    testsupport::CapturingLogger* programLog;
    testsupport::FakeClock clock;
    testsupport::RecordingSourceLogger log;
    Source::Profile::SourceProfile_1 profile;
    Source::SourceOutput output;
};

}  // namespace memorytest
