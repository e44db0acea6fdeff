#include "sources/rrre/RRRE_SourceDevice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/profile/SourceProfile_1.h"
#include "tests/sources/rrre/RRREImage.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/SharedMemoryGame.h"

using rrretest::RRREState;
using rrretest::rrreView;
using Source::RRRE::RRRE_SourceDevice;

namespace {

const wchar_t* const mutexName = L"RaceRoom Racing Experience";
const wchar_t* const mappingName = L"$R3E";

class RRRESource : public testing::Test {
protected:
    RRRESource() {
        testsupport::CapturingLogger::install();
        EXPECT_TRUE(source.init(Source::Profile::SourceProfile_1()));
    }
    void write(const RRREState& s) { ASSERT_EQ(game.write(mappingName, 0, rrreView(s).bytes), "ok"); }

    testsupport::RecordingSourceLogger sink;
    RRRE_SourceDevice source{&sink};
    testsupport::SharedMemoryGame game;
    Source::SourceOutput out;
};

}  // namespace

TEST_F(RRRESource, NeedsBothTheGamesMutexAndItsMapping) {
    EXPECT_EQ(sink.lines.back(), L" Waiting for simulation to start.");
    EXPECT_FALSE(source.connect());
    ASSERT_EQ(game.map(mappingName, 4096), "ok");
    EXPECT_FALSE(source.connect());
    ASSERT_EQ(game.unmap(mappingName), "ok");
    ASSERT_EQ(game.mutex(mutexName, true), "ok");
    EXPECT_FALSE(source.connect());
    EXPECT_EQ(sink.lines.size(), 1u);
    ASSERT_EQ(game.map(mappingName, 4096), "ok");
    ASSERT_TRUE(source.connect());
    EXPECT_EQ(sink.lines.back(), L" Simulation found. Listening.");
    RRREState s;
    s.localAcceleration[0] = 9.81f;
    write(s);
    ASSERT_TRUE(source.getOutput(out));
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, 1.0f, 1e-4f);
}

TEST_F(RRRESource, AMutexRemovedAfterConnectIsNoticedAtTheEleventhCall) {
    ASSERT_EQ(game.mutex(mutexName, false), "ok");
    ASSERT_EQ(game.map(mappingName, 4096), "ok");
    write(RRREState{});
    ASSERT_TRUE(source.connect());
    ASSERT_EQ(game.closeMutex(mutexName), "ok");
    // The record is still read until the test comes round.
    for (int call = 1; call <= 10; ++call) {
        ASSERT_TRUE(source.getOutput(out)) << call;
        EXPECT_TRUE(out.valid) << call;
    }
    EXPECT_FALSE(source.getOutput(out));
    EXPECT_EQ(sink.lines.back(), L" Simulation lost. Waiting for simulation to (re)start.");
    EXPECT_FALSE(source.isConnected());
}
