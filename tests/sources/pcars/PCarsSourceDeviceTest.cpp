#include "sources/pcars/PCarsSourceDevice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/profile/SourceProfile_1.h"
#include "tests/sources/pcars/PCarsImage.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/SharedMemoryGame.h"

using pcarstest::PCarsState;
using pcarstest::pcarsView;
using Source::PCars::PCarsSourceDevice;

namespace {

const std::wstring found = L" Simulation found. Listening.";
const std::wstring unsupported = L" Unsupported version.";

class PCarsSource : public testing::Test {
protected:
    PCarsSource() {
        testsupport::CapturingLogger::install();
        EXPECT_TRUE(source.init(Source::Profile::SourceProfile_1()));
    }
    // The game maps its memory of size bytes and writes the state into it.
    void start(const wchar_t* name, const PCarsState& s, std::size_t size = 8192) {
        mapping = name;
        ASSERT_EQ(game.map(name, size), "ok");
        write(s, size);
    }
    void write(const PCarsState& s, std::size_t size = 8192) {
        ASSERT_EQ(game.write(mapping, 0, pcarsView(s, size).bytes), "ok");
    }
    bool tick(const PCarsState& s) {
        write(s);
        return source.getOutput(out);
    }

    testsupport::RecordingSourceLogger sink;
    PCarsSourceDevice source{&sink};
    testsupport::SharedMemoryGame game;
    std::wstring mapping;
    Source::SourceOutput out;
};

PCarsState movedBy(PCarsState s, float dx) {
    s.position[0] += dx;
    return s;
}

}  // namespace

TEST_F(PCarsSource, WaitsSilentlyWithoutTheGame) {
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], L" Waiting for simulation to start.");
    EXPECT_FALSE(source.connect());
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST_F(PCarsSource, ReadsVersionFiveAndNineUnderEitherName) {
    const struct {
        const wchar_t* name;
        std::uint32_t version;
    } games[] = {{L"$pcars$", 5}, {L"$pcars2$", 9}, {L"$pcars$", 9}};
    for (const auto& g : games) {
        PCarsState s;
        s.version = g.version;
        start(g.name, s);
        ASSERT_TRUE(source.connect()) << g.version;
        EXPECT_EQ(sink.lines.back(), found);
        ASSERT_TRUE(tick(s));
        EXPECT_FALSE(out.valid);
        s = movedBy(s, 0.2f);
        s.localAcceleration[0] = 9.81f;
        ASSERT_TRUE(tick(s));
        ASSERT_TRUE(out.valid) << g.version;
        EXPECT_NEAR(out.trajectory.x, 1.0f, 1e-4f);
        source.disconnect();
        ASSERT_EQ(game.unmap(g.name), "ok");
    }
}

TEST_F(PCarsSource, VersionSevenAndAOnePageViewOfVersionNineAreUnsupported) {
    PCarsState seven;
    seven.version = 7;
    start(L"$pcars2$", seven);
    EXPECT_FALSE(source.connect());
    EXPECT_EQ(sink.lines.back(), unsupported);
    ASSERT_EQ(game.unmap(mapping), "ok");

    // 4096 bytes: the layout of version 9 reaches byte 6968.
    start(L"$pcars2$", PCarsState{}, 4096);
    sink.lines.clear();
    EXPECT_FALSE(source.connect());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines.back(), unsupported);
}

TEST_F(PCarsSource, ANegativeViewedIndexGivesNoHandling) {
    PCarsState s;
    s.viewedParticipant = -5;
    s.participants = 4;
    start(L"$pcars2$", s);
    ASSERT_TRUE(source.connect());
    ASSERT_TRUE(tick(s));
    s.angularVelocity[1] = 2.0f;
    s.localAcceleration[2] = 9.81f;
    ASSERT_TRUE(tick(s));
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.handling.x, 0.0f);
    EXPECT_EQ(out.handling.y, 0.0f);
    EXPECT_EQ(out.handling.z, 0.0f);
    EXPECT_NEAR(out.trajectory.y, 1.0f, 1e-4f);
}

TEST_F(PCarsSource, AnExitedGameIsLostAndAChangedSettingReconnects) {
    PCarsState s;
    start(L"$pcars$", s);
    ASSERT_TRUE(source.connect());
    PCarsState five = s;
    five.version = 5;
    EXPECT_FALSE(tick(five));
    EXPECT_EQ(sink.lines.back(), L" Shared Memory Setting Changed. Reconnecting.");
    source.disconnect();
    ASSERT_TRUE(source.connect());
    EXPECT_EQ(sink.lines.back(), found);
    EXPECT_TRUE(tick(five));

    PCarsState exited = five;
    exited.gameState = 0;
    EXPECT_FALSE(tick(exited));
    EXPECT_EQ(sink.lines.back(), L" Simulation lost. Waiting for simulation to (re)start.");
    EXPECT_FALSE(source.isConnected());
}
