// The SCS telemetry plug-in in a fake game: registrations, the record published at the
// end of each frame, configurations, the game checks, failed starts and the liveness mutex.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/plugins/scs/ScsTestTools.h"
#include "tests/support/TempFolder.h"

using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;
using namespace scstest;

namespace {

const std::string allEvents = "events 1 2 3 4 5";
const std::string allChannels =
    "channels truck.local.acceleration.linear/4294967295/7/0 truck.local.velocity.linear/4294967295/7/0 "
    "truck.local.velocity.angular/4294967295/7/0 truck.local.acceleration.angular/4294967295/7/0 "
    "truck.cabin.acceleration.angular/4294967295/7/0 truck.world.placement/4294967295/11/0 "
    "truck.cabin.offset/4294967295/11/0 truck.engine.rpm/4294967295/5/0";

// One frame as the game delivers it: start, every channel's value, end. Each callback must
// return with the host's stack as it was ("none": the channel was refused).
void frame(ScsHost& host, std::uint64_t time, float scale, std::uint32_t flags = 0) {
    const auto call = [&host](const std::string& command) {
        EXPECT_THAT(host.command(command), AnyOf("ok", "none")) << command;
    };
    call("frame " + std::to_string(flags) + " " + std::to_string(time));
    const auto v = [scale](float a, float b, float c) {
        return " " + std::to_string(a * scale) + " " + std::to_string(b * scale) + " " + std::to_string(c * scale);
    };
    call("vector truck.local.acceleration.linear" + v(1, 2, 3));
    call("vector truck.local.velocity.linear" + v(4, 5, 6));
    call("vector truck.local.velocity.angular" + v(7, 8, 9));
    call("vector truck.local.acceleration.angular" + v(10, 11, 12));
    call("vector truck.cabin.acceleration.angular" + v(13, 14, 15));
    call("placement truck.world.placement" + v(16, 17, 18));
    call("placement truck.cabin.offset" + v(19, 20, 21));
    call("float truck.engine.rpm" + v(22, 0, 0));
    call("end");
}

}  // namespace

TEST(ScsPlugin, RegistersAndPublishesEachWholeFrameAtItsEnd) {
    testsupport::TempFolder folder;
    ScsHost host(folder.path());
    EXPECT_EQ(host.init(), "init 0");
    EXPECT_EQ(host.command("events"), allEvents);
    EXPECT_EQ(host.command("channels"), allChannels);
    EXPECT_EQ(host.command("log"), "log 0:Initializing Morva Manager telemetry plugin");
    EXPECT_THAT(host.log(), Not(HasSubstr("WARNING")));

    Reader reader;
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    for (std::size_t at = 0; at < sizeof(EuroTruckTelemetry); at += 4) {
        EXPECT_EQ(reader.at<std::uint32_t>(at), 0u) << at;
    }

    EXPECT_EQ(host.command("config truck rpm.limit/4294967295/5/2500"), "ok");
    EXPECT_EQ(host.command("started"), "ok");
    frame(host, 7200000000ull, 1.0f);
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 1);
    EXPECT_EQ(f(reader, dtAt), 0.0f);
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(f(reader, linearAccelerationAt + 4 * i), static_cast<float>(i + 1)) << i;
    }
    EXPECT_EQ(f(reader, rpmLimitAt), 2500.0f);
    EXPECT_EQ(f(reader, rpmAt), 22.0f);

    // Until the frame ends, readers see the whole previous frame.
    host.command("frame 0 7200020000");
    host.command("vector truck.local.acceleration.linear 9 9 9");
    host.command("float truck.engine.rpm 9");
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 1);
    EXPECT_EQ(f(reader, linearAccelerationAt), 1.0f);
    EXPECT_EQ(f(reader, rpmAt), 22.0f);
    host.command("end");
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 2);
    EXPECT_EQ(f(reader, dtAt), 0.02f);
    EXPECT_EQ(f(reader, linearAccelerationAt), 9.0f);
    EXPECT_EQ(f(reader, linearVelocityAt), 4.0f);  // a channel not delivered keeps its value
    EXPECT_EQ(f(reader, rpmAt), 9.0f);

    // A configuration between two frames is published with the next frame: each frame is
    // published once, at its end.
    host.command("config truck rpm.limit/4294967295/5/2600");
    EXPECT_EQ(host.command("end"), "ok");
    EXPECT_EQ(f(reader, rpmLimitAt), 2500.0f);
    host.command("frame 0 7200040000");
    host.command("end");
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 3);
    EXPECT_EQ(f(reader, rpmLimitAt), 2600.0f);

    EXPECT_EQ(host.command("paused"), "ok");
    EXPECT_EQ(host.command("shutdown"), "ok");
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(ScsPlugin, DtIsExactAfterHoursOfPlayAndFollowsTheTimerRestart) {
    testsupport::TempFolder folder;
    ScsHost host(folder.path());
    ASSERT_EQ(host.init(), "init 0");
    Reader reader;
    ASSERT_TRUE(reader.open());
    // Eleven hours in, frames 1/60 s apart at whole microseconds.
    const std::uint64_t start = 11ull * 3600 * 1000000;
    frame(host, start, 1.0f);
    std::uint64_t previous = start;
    for (int n = 1; n <= 4; ++n) {
        const std::uint64_t now = start + static_cast<std::uint64_t>(std::llround(n * 1e6 / 60.0));
        frame(host, now, 1.0f);
        EXPECT_NEAR(f(reader, dtAt), (now - previous) / 1e6, 1e-6) << n;
        previous = now;
    }
    // A frame that does not advance gives 0.
    frame(host, previous, 1.0f);
    EXPECT_EQ(f(reader, dtAt), 0.0f);
    // A timer restart is measured against the previous frame; the next frame gives 0.
    frame(host, previous + 10000, 1.0f, 1);
    EXPECT_EQ(f(reader, dtAt), 0.01f);
    frame(host, 500, 1.0f);
    EXPECT_EQ(f(reader, dtAt), 0.0f);
    frame(host, 20500, 1.0f);
    EXPECT_EQ(f(reader, dtAt), 0.02f);
    host.command("shutdown");
}

struct GameCase {
    const char* game;
    const char* version;
    const char* warning;  // null: none
};

void PrintTo(const GameCase& c, std::ostream* os) {
    *os << c.game << " " << c.version;
}

class ScsPluginGame : public testing::TestWithParam<GameCase> {};

TEST_P(ScsPluginGame, IsServedAfterItsWarning) {
    const GameCase& c = GetParam();
    testsupport::TempFolder folder;
    ScsHost host(folder.path());
    EXPECT_EQ(host.init(c.game, c.version), "init 0");
    if (c.warning != nullptr) {
        EXPECT_THAT(host.log(), HasSubstr(std::string("WARNING - ") + c.warning));
    } else {
        EXPECT_THAT(host.log(), Not(HasSubstr("WARNING")));
    }
    Reader reader;
    ASSERT_TRUE(reader.open());
    frame(host, 1000000, 1.0f);
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 1);
    host.command("shutdown");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScsPluginGame,
    testing::Values(GameCase{"eut2", "10000", nullptr}, GameCase{"eut2", "1ffff", nullptr},
                    GameCase{"eut2", "9", "Too old version of the game, some features might behave incorrectly"},
                    GameCase{"eut2", "20000",
                             "Too new major version of the game, some features might behave incorrectly"},
                    GameCase{"ats", "10005", "Unsupported game, some features or values might behave incorrectly"}));

TEST(ScsPlugin, RefusesAnotherTelemetryVersion) {
    testsupport::TempFolder folder;
    ScsHost host(folder.path());
    EXPECT_EQ(host.command("init 20000 eut2 10005"), "init -1");
    EXPECT_THAT(host.log(), HasSubstr("WARNING - Unsupported version of telemetry."));
    EXPECT_EQ(host.command("events"), "events ");
    Reader reader;
    EXPECT_FALSE(reader.open());
    // The game then offers the version it has.
    EXPECT_EQ(host.init(), "init 0");
    host.command("shutdown");
}

TEST(ScsPlugin, AFailedEventRegistrationRegistersNothingMoreAndFreesTheMutex) {
    testsupport::TempFolder folder;
    ScsHost host(folder.path());
    host.command("fail event 3");
    EXPECT_EQ(host.init(), "init -7");
    EXPECT_EQ(host.command("events"), "events 1 2 3");
    EXPECT_EQ(host.command("channels"), "channels ");
    EXPECT_EQ(host.command("log"), "log 2:Unable to register event callbacks");
    EXPECT_THAT(host.log(), HasSubstr("WARNING - Error: Unable to register event callbacks"));
    // The game does not call shutdown after a failed start: the mutex is gone already, and
    // the callbacks it did register write nothing.
    Reader gone;
    EXPECT_FALSE(gone.open());
    EXPECT_EQ(host.command("frame 0 1000000"), "ok");
    EXPECT_EQ(host.command("end"), "ok");

    // Another game process starts the plug-in as if nothing had happened.
    testsupport::TempFolder other;
    ScsHost second(other.path());
    EXPECT_EQ(second.init(), "init 0");
    second.command("shutdown");
}

TEST(ScsPlugin, AChannelTheGameRefusesStaysZero) {
    testsupport::TempFolder folder;
    ScsHost host(folder.path());
    host.command("fail channel truck.local.velocity.linear");
    EXPECT_EQ(host.init(), "init 0");
    EXPECT_EQ(host.command("channels"), allChannels);
    Reader reader;
    ASSERT_TRUE(reader.open());
    frame(host, 1000000, 1.0f);
    EXPECT_EQ(f(reader, linearAccelerationAt), 1.0f);
    EXPECT_EQ(f(reader, linearVelocityAt), 0.0f);
    host.command("shutdown");
}

TEST(ScsPlugin, ConfigurationsSetTheRpmLimit) {
    testsupport::TempFolder folder;
    ScsHost host(folder.path());
    ASSERT_EQ(host.init(), "init 0");
    Reader reader;
    ASSERT_TRUE(reader.open());
    const auto limitAfter = [&](const std::string& configuration) {
        EXPECT_EQ(host.command("config " + configuration), "ok");
        frame(host, 1000000, 1.0f);
        return f(reader, rpmLimitAt);
    };
    EXPECT_EQ(limitAfter("truck fuel.capacity/4294967295/5/400 rpm.limit/4294967295/5/2100"), 2100.0f);
    EXPECT_EQ(limitAfter("trailer rpm.limit/4294967295/5/1000"), 2100.0f);
    EXPECT_EQ(limitAfter("truck fuel.capacity/4294967295/5/400"), 3000.0f);
    EXPECT_EQ(limitAfter("truck rpm.limit/4294967295/5/2400"), 2400.0f);
    EXPECT_EQ(limitAfter("truck rpm.limit/4294967295/3/2500"), 3000.0f);  // not a float
    EXPECT_EQ(limitAfter("truck rpm.limit/0/5/2600 rpm.limit/4294967295/5/2700"), 2700.0f);
    EXPECT_EQ(limitAfter("truck"), 3000.0f);
    const std::string log = host.log();
    std::size_t lines = 0;
    for (auto at = log.find("No max RPM...assuming 3000"); at != std::string::npos;
         at = log.find("No max RPM...assuming 3000", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 3u);
    host.command("shutdown");
}

TEST(ScsPlugin, MutexIsHeldWhileRunningFreeAfterShutdownAndAbandonedAfterAKill) {
    testsupport::TempFolder folder;
    testsupport::TempFolder otherFolder;
    {
        ScsHost host(folder.path());
        ASSERT_EQ(host.init(), "init 0");
        Reader reader;
        ASSERT_TRUE(reader.open());
        EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
        // A second game while the first runs is refused.
        ScsHost other(otherFolder.path());
        EXPECT_EQ(other.init(), "init -7");
        EXPECT_THAT(other.log(), HasSubstr("Error: Unable to create mutex"));
        EXPECT_EQ(host.command("shutdown"), "ok");
        EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_OBJECT_0));
    }
    ScsHost host(folder.path());
    ASSERT_EQ(host.init(), "init 0");
    Reader reader;
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    host.kill();
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_ABANDONED));
}

TEST(ScsPlugin, ARestartInTheSameGameZeroesTheRecordAndTheCounterGoesOn) {
    testsupport::TempFolder folder;
    ScsHost host(folder.path());
    ASSERT_EQ(host.init(), "init 0");
    frame(host, 1000000, 1.0f);
    frame(host, 1010000, 1.0f);
    host.command("shutdown");
    ASSERT_EQ(host.init(), "init 0");
    Reader reader;
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(f(reader, rpmAt), 0.0f);
    host.command("frame 0 1020000");
    host.command("end");
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 3);
    EXPECT_EQ(f(reader, dtAt), 0.0f);
    EXPECT_EQ(f(reader, rpmAt), 0.0f);
    host.command("shutdown");
}
