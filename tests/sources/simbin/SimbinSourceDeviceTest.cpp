#include <gtest/gtest.h>

#include <string>

#include "engine/profile/SourceProfile_1.h"
#include "sources/simbin/GTR2_GTL_BMW_SourceDevice.h"
#include "sources/simbin/RACE07_GTREVO_RR_STCC_SourceDevice.h"
#include "tests/sources/simbin/SimbinImage.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/SharedMemoryGame.h"

using Source::Simbin::GTR2_GTL_BMW_SourceDevice;
using Source::Simbin::RACE07_GTREVO_RR_STCC_SourceDevice;
using simbintest::SimbinState;
using simbintest::simbinView;

namespace {

const std::wstring found = L" Simulation found. Listening.";
const std::wstring lost = L" Simulation lost. Waiting for simulation to (re)start.";

// A game of the Simbin family: its application mutex, held, and its record.
struct SimbinGame {
    SimbinGame(const wchar_t* mutexName, const wchar_t* mappingName, bool owned = true)
        : mutex(mutexName), mapping(mappingName) {
        mutexMade = game.mutex(mutex, owned) == "ok";
        mapped = game.map(mapping, 4096) == "ok";
    }
    bool started() const { return mutexMade && mapped; }
    // Drives the car on along x by 0.2 m a record, at 20 m/s.
    void drive() {
        state.position[0] += 0.2f;
        game.write(mapping, 0, simbinView(state).bytes);
    }

    testsupport::SharedMemoryGame game;
    std::wstring mutex;
    std::wstring mapping;
    SimbinState state;
    bool mutexMade = false;
    bool mapped = false;
};

template <typename Device>
struct Running {
    Running() {
        testsupport::CapturingLogger::install();
        EXPECT_TRUE(source.init(Source::Profile::SourceProfile_1()));
    }
    testsupport::RecordingSourceLogger sink;
    Device source{&sink};
    Source::SourceOutput out;
};

}  // namespace

TEST(GTR2Source, AHeldMutexKeepsItAliveAndKillingTheGameIsLost) {
    Running<GTR2_GTL_BMW_SourceDevice> r;
    EXPECT_EQ(r.sink.lines.back(), L"GTR2 GTL BMWM3 Waiting for simulation to start.");
    EXPECT_FALSE(r.source.connect());
    SimbinGame gtr2(L"Global\\GTR2_APP_MUTEX_", L"$gtr2$");
    ASSERT_TRUE(gtr2.started());
    ASSERT_TRUE(r.source.connect());
    EXPECT_EQ(r.sink.lines.back(), found);
    for (int tick = 0; tick < 5; ++tick) {
        gtr2.drive();
        ASSERT_TRUE(r.source.getOutput(r.out)) << tick;
        EXPECT_EQ(r.out.valid, tick > 0) << tick;
    }
    // Killed: the mutex is abandoned.
    gtr2.game.kill();
    EXPECT_FALSE(r.source.getOutput(r.out));
    EXPECT_EQ(r.sink.lines.back(), lost);
}

TEST(GTR2Source, FindsGTLegendsByItsOwnNames) {
    Running<GTR2_GTL_BMW_SourceDevice> r;
    SimbinGame legends(L"Global\\GT Legends_APP_MUTEX_", L"$gtlegends$");
    ASSERT_TRUE(legends.started());
    ASSERT_TRUE(r.source.connect());
    legends.drive();
    EXPECT_TRUE(r.source.getOutput(r.out));
}

TEST(GTR2Source, AGameThatFreesItsMutexIsLostAndGetsItsMutexBack) {
    Running<GTR2_GTL_BMW_SourceDevice> r;
    SimbinGame bmw(L"Global\\BMW M3 Challenge_APP_MUTEX_", L"$gtr2$");
    ASSERT_TRUE(bmw.started());
    ASSERT_TRUE(r.source.connect());
    ASSERT_TRUE(r.source.getOutput(r.out));
    ASSERT_EQ(bmw.game.release(bmw.mutex), "ok");
    // The source's zero wait takes the free mutex, and gives it back before it says so.
    EXPECT_FALSE(r.source.getOutput(r.out));
    EXPECT_EQ(r.sink.lines.back(), lost);
    r.source.disconnect();
    EXPECT_EQ(bmw.game.wait(bmw.mutex), "ok");
    // The game holds it again: the next connect is alive, not lost at once.
    ASSERT_TRUE(r.source.connect());
    EXPECT_TRUE(r.source.getOutput(r.out));
}

TEST(Race07Source, LivesByItsMutexAndOutputsHandling) {
    Running<RACE07_GTREVO_RR_STCC_SourceDevice> r;
    EXPECT_EQ(r.sink.lines.back(), L" Waiting for simulation to start.");
    EXPECT_FALSE(r.source.connect());
    SimbinGame race07(L"Global\\RACE 07_APP_MUTEX_", L"$Race$");
    ASSERT_TRUE(race07.started());
    ASSERT_TRUE(r.source.connect());
    EXPECT_EQ(r.sink.lines.back(), found);
    for (int tick = 0; tick < 3; ++tick) {
        race07.drive();
        ASSERT_TRUE(r.source.getOutput(r.out));
    }
    // Pitch rate from 0 to 1 rad/s within a record: handling.
    race07.state.orientation[0] = 0.01f;
    race07.drive();
    ASSERT_TRUE(r.source.getOutput(r.out));
    ASSERT_TRUE(r.out.valid);
    EXPECT_GT(r.out.handling.length(), 1.0f);
    ASSERT_EQ(race07.game.release(race07.mutex), "ok");
    EXPECT_FALSE(r.source.getOutput(r.out));
    EXPECT_EQ(r.sink.lines.back(), lost);
    r.source.disconnect();
    EXPECT_EQ(race07.game.wait(race07.mutex), "ok");
}

TEST(Race07Source, WithoutItsMutexRaceRoomsPresenceIsTestedOnEveryEleventhCall) {
    Running<RACE07_GTREVO_RR_STCC_SourceDevice> r;
    SimbinGame raceroom(L"RaceRoom Racing Experience", L"$Race$", false);
    ASSERT_TRUE(raceroom.started());
    ASSERT_TRUE(r.source.connect());
    raceroom.drive();
    ASSERT_EQ(raceroom.game.closeMutex(raceroom.mutex), "ok");
    for (int call = 1; call <= 10; ++call) {
        ASSERT_TRUE(r.source.getOutput(r.out)) << call;
    }
    EXPECT_FALSE(r.source.getOutput(r.out));
    EXPECT_EQ(r.sink.lines.back(), lost);
}
