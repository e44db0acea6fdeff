#include "sources/falcon/FalconSourceDevice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/profile/SourceProfile_1.h"
#include "tests/sources/falcon/FalconImage.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/SharedMemoryGame.h"

using falcontest::FalconState;
using falcontest::falconView;
using Source::Falcon::FalconSourceDevice;

namespace {

const wchar_t* const mutexName = L"multithread";
const wchar_t* const mappingName = L"FalconSharedMemoryArea";

}  // namespace

TEST(FalconSource, FliesUntilTheSimulatorsMutexIsGone) {
    testsupport::CapturingLogger::install();
    testsupport::RecordingSourceLogger sink;
    FalconSourceDevice source(&sink);
    ASSERT_TRUE(source.init(Source::Profile::SourceProfile_1()));
    EXPECT_EQ(sink.lines.back(), L"Waiting for Falcon BMS to start.");
    EXPECT_FALSE(source.connect());

    testsupport::SharedMemoryGame game;
    ASSERT_EQ(game.mutex(mutexName, true), "ok");
    ASSERT_EQ(game.map(mappingName, 4096), "ok");
    ASSERT_TRUE(source.connect());
    EXPECT_EQ(sink.lines.back(), L"Falcon BMS found. Listening.");

    // Level flight at 100 ft/s, one foot a tick.
    FalconState s;
    Source::SourceOutput out;
    int valid = 0;
    for (int tick = 0; tick < 30; ++tick) {
        s.position[0] += 1.0f;
        ASSERT_EQ(game.write(mappingName, 0, falconView(s).bytes), "ok");
        ASSERT_TRUE(source.getOutput(out)) << tick;
        valid += out.valid;
        if (out.valid) {
            EXPECT_NEAR(out.trajectory.z, 0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(valid, 29);

    ASSERT_EQ(game.closeMutex(mutexName), "ok");
    int calls = 0;
    while (source.getOutput(out) && calls < 20) {
        ++calls;
    }
    EXPECT_LE(calls, 10);
    EXPECT_EQ(sink.lines.back(), L"Falcon BMS lost. Waiting for simulation to (re)start.");
}
