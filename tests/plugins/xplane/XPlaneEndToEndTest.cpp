// The whole road of X-Plane telemetry: the plug-in in a fake simulator publishes each
// frame, the X-Plane source made by the factory reads the datagrams, and the dispatcher
// drives the emulated seat with the forces built from them.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/util/FileUtil.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/plugins/xplane/XPlaneHostProcess.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using testing::HasSubstr;

namespace {

// Flies frames of 20 ms for the given time, as the simulator would.
void fly(testsupport::XPlaneHostProcess& host, int frames) {
    for (int i = 0; i < frames; ++i) {
        host.command("loop 0.02");
        Sleep(10);
    }
}

}  // namespace

TEST(XPlaneEndToEnd, BankedTurnPressesTowardsTheLowWing) {
    testsupport::CapturingLogger::install();
    testsupport::EmulatedSeat seat;
    seat.install();

    testsupport::TempFolder xplaneFolder;
    testsupport::XPlaneHostProcess host(xplaneFolder.path());
    ASSERT_THAT(host.command("start"), HasSubstr("start 1|"));
    host.command("enable");
    host.command("float sim/flightmodel/weight/m_total 8000");
    host.command("float sim/flightmodel/position/true_airspeed 70");

    // The profiles a user gets when picking X-Plane.
    const std::wstring folder = core::util::getExecutableFolder();
    Source::Profile::SourceProfile_1 sourceProfile;
    ASSERT_TRUE(
        Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\X-Plane.spr", sourceProfile));
    ASSERT_EQ(sourceProfile.simid, 20);
    Morva::Profile::MorvaProfile_2 seatProfile;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    dispatcher->start();

    // Right wing down, then left wing down: the lateral force follows the bank.
    host.command("float sim/flightmodel/position/true_phi 30");
    fly(host, 150);
    const std::vector<float> right = seat.lateralForces();
    seat.clearRecords();
    host.command("float sim/flightmodel/position/true_phi -30");
    fly(host, 150);
    const std::vector<float> left = seat.lateralForces();

    dispatcher->stop();
    ASSERT_TRUE(listener.waitForEnd(30000));
    dispatcher->join();
    host.command("disable");
    host.command("stop");
    seat.uninstall();

    EXPECT_TRUE(sourceSink.contains(L"X-Plane Socket initialized. Listening."));
    ASSERT_FALSE(right.empty());
    ASSERT_FALSE(left.empty());
    EXPECT_GT(right.back(), 0.05f);
    EXPECT_LT(left.back(), -0.05f);
}
