#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/memory/KernelHandle.h"
#include "tests/plugins/xplane/XPlaneHostProcess.h"
#include "tests/plugins/xplane/XPlaneTestTools.h"

using testing::HasSubstr;
using testing::Not;
using testsupport::XPlaneHostProcess;
using namespace xplanetest;

TEST(XPlanePlugin, PublishesEachFrameInSharedMemoryAndAsOneDatagram) {
    testsupport::TempFolder folder;
    Receiver receiver(10001);
    ASSERT_TRUE(receiver.bound);
    XPlaneHostProcess host(folder.path());

    EXPECT_EQ(host.command("start"),
              "start 1|Morva|com.peltosystems.morva.xplane|Sends information to Pelto Systems Morva.");
    EXPECT_EQ(host.command("lookups"), "lookups 18");
    auto reader = std::make_unique<Reader>();
    ASSERT_TRUE(reader->open());
    EXPECT_EQ(reader->poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(reader->record().counter, 0);

    for (const char* line :
         {"float sim/flightmodel/position/true_psi 90", "float sim/flightmodel/position/true_theta -10",
          "float sim/flightmodel/position/true_phi 30", "float sim/flightmodel/position/local_ax 1.5",
          "float sim/flightmodel/position/local_ay -9.75", "float sim/flightmodel/position/local_az 0.25",
          "float sim/flightmodel/position/P_dot 2", "float sim/flightmodel/position/Q_dot -4",
          "float sim/flightmodel/position/R_dot 8", "int sim/aircraft/engine/acf_num_engines 2",
          "array sim/flightmodel/engine/ENGN_thro 0.5 0.75 0 0 0 0 0 0",
          "array sim/flightmodel/engine/ENGN_N1_ 81 82.5 0 0 0 0 0 7", "float sim/flightmodel/weight/m_total 5000",
          "int sim/flightmodel/failures/onground_any 1", "float sim/flightmodel/position/true_airspeed 60",
          "float sim/flightmodel/position/groundspeed 55", "float sim/cockpit2/gauges/indicators/wind_speed_kts 10",
          "int sim/time/paused 0"}) {
        ASSERT_EQ(host.command(line), "ok") << line;
    }
    EXPECT_EQ(host.command("enable"), "enable 1");
    EXPECT_EQ(host.command("interval"), "interval -1");
    EXPECT_EQ(host.command("loop 0.02"), "loop -1");

    const XPlaneTelemetry r = reader->record();
    EXPECT_EQ(r.counter, 1);
    EXPECT_EQ(r.elapsed, 0.02f);
    EXPECT_EQ(r.truePsi, 90.0f * 0.01745328f);
    EXPECT_EQ(r.trueTheta, -10.0f * 0.01745328f);
    EXPECT_EQ(r.truePhi, 30.0f * 0.01745328f);
    EXPECT_EQ(r.localAx, 1.5f);
    EXPECT_EQ(r.localAy, -9.75f);
    EXPECT_EQ(r.localAz, 0.25f);
    EXPECT_EQ(r.pDot, 2.0f * 0.01745328f);
    EXPECT_EQ(r.qDot, -4.0f * 0.01745328f);
    EXPECT_EQ(r.rDot, 8.0f * 0.01745328f);
    EXPECT_EQ(r.numEngines, 2);
    EXPECT_EQ(r.engineThrottle[1], 0.75f);
    EXPECT_EQ(r.engineN1[0], 81.0f);
    EXPECT_EQ(r.engineN1[1], 82.5f);
    EXPECT_EQ(r.engineN1[7], 7.0f);
    EXPECT_EQ(r.totalMass, 5000.0f);
    EXPECT_EQ(r.trueAirspeed, 60.0f);
    EXPECT_EQ(r.groundSpeed, 55.0f);
    EXPECT_EQ(r.windSpeed, 10.0f * 0.514444f);
    EXPECT_EQ(r.onGround, 1);
    EXPECT_EQ(r.paused, 0);
    EXPECT_EQ(r.reserved[0] | r.reserved[1], 0);
    EXPECT_EQ(receiver.next(), reader->bytes());

    // A call with no time elapsed changes nothing and sends nothing.
    EXPECT_EQ(host.command("loop 0"), "loop -1");
    EXPECT_EQ(reader->record().counter, 1);
    EXPECT_TRUE(receiver.next(300).empty());

    // A paused frame is written and sent like any other; only a reading of exactly 1 counts.
    host.command("int sim/time/paused 1");
    host.command("int sim/flightmodel/failures/onground_any 2");
    host.command("loop 0.05");
    EXPECT_EQ(reader->record().counter, 2);
    EXPECT_EQ(reader->record().paused, 1);
    EXPECT_EQ(reader->record().onGround, 0);
    EXPECT_EQ(receiver.next(), reader->bytes());

    EXPECT_EQ(host.command("message"), "ok");
    EXPECT_EQ(host.command("disable"), "ok");
    EXPECT_EQ(host.command("loop 0.02"), "loop none");

    // Stopped: the mutex is free, the network is released.
    EXPECT_EQ(host.command("stop"), "ok");
    EXPECT_EQ(reader->poll(), static_cast<DWORD>(WAIT_OBJECT_0));
    // Like the main program, the reader lets go of a lost publication at once.
    reader.reset();
    EXPECT_EQ(host.command("wsa"), "wsa -1 10093");

    // A new start makes new objects and the counter goes on.
    EXPECT_THAT(host.command("start"), HasSubstr("start 1|"));
    host.command("enable");
    host.command("loop 0.02");
    Reader again;
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(again.record().counter, 3);
    EXPECT_EQ(receiver.next().size(), sizeof(XPlaneTelemetry));
    host.command("disable");
    host.command("stop");
}

TEST(XPlanePlugin, KilledHostLeavesTheMutexAbandoned) {
    testsupport::TempFolder folder;
    XPlaneHostProcess host(folder.path());
    ASSERT_THAT(host.command("start"), HasSubstr("start 1|"));
    Reader reader;
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    host.kill();
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_ABANDONED));
}

TEST(XPlanePlugin, FailedStartReleasesWhatItMadeAndASecondHostIsRefused) {
    testsupport::TempFolder folder;
    {
        // Another kind of object under the mutex's name makes the last step fail.
        core::memory::KernelHandle squatter(CreateEventW(nullptr, TRUE, FALSE, mutexName));
        ASSERT_TRUE(squatter);
        XPlaneHostProcess host(folder.path());
        EXPECT_THAT(host.command("start"), HasSubstr("start 0|"));
        EXPECT_THAT(host.log(), HasSubstr("Error: Unable to create mutex"));
        EXPECT_FALSE(core::memory::KernelHandle(OpenFileMappingW(FILE_MAP_READ, FALSE, mappingName)));
        EXPECT_EQ(host.command("wsa"), "wsa -1 10093");
        squatter.reset();

        EXPECT_THAT(host.command("start"), HasSubstr("start 1|"));
        testsupport::TempFolder other;
        XPlaneHostProcess second(other.path());
        EXPECT_THAT(second.command("start"), HasSubstr("start 0|"));
        EXPECT_THAT(second.log(), HasSubstr("Error: Unable to create mutex"));
        Reader reader;
        ASSERT_TRUE(reader.open());
        EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
        host.command("stop");
    }
}
