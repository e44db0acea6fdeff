// The whole road of SCS telemetry: the plug-in in a fake game publishes each frame, the
// Euro Truck source made by the factory reads it, and the dispatcher drives the emulated
// seat with the forces built from it.

#include <windows.h>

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
#include "tests/plugins/scs/ScsTestTools.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using namespace scstest;

namespace {

// The lateral seat value of the last SET FORCE report, or 0 before the first.
float lateralForce(const testsupport::EmulatedSeat& seat) {
    const auto reports = seat.writtenReports(0xB1);
    if (reports.empty()) {
        return 0.0f;
    }
    const auto& report = reports.back();
    return static_cast<std::int16_t>(report[2] | report[3] << 8) / 32767.0f;
}

// Drives a circle at 15 m/s, frame after frame 20 ms of game time apart, until the seat's
// lateral force passes the threshold on the expected side or the deadline passes.
bool driveUntil(ScsHost& host, std::uint64_t& time, float yawRate, const testsupport::EmulatedSeat& seat,
                float threshold) {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (GetTickCount64() < deadline) {
        time += 20000;
        host.command("frame 0 " + std::to_string(time));
        host.command("vector truck.local.velocity.linear 0 0 -15");
        host.command("vector truck.local.velocity.angular 0 " + std::to_string(yawRate) + " 0");
        host.command("float truck.engine.rpm 1200");
        host.command("end");
        const float force = lateralForce(seat);
        if (threshold > 0.0f ? force > threshold : force < threshold) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(EuroTruckEndToEnd, LeftAndRightCirclesPressBothWays) {
    testsupport::CapturingLogger::install();
    testsupport::EmulatedSeat seat;
    seat.install();

    testsupport::TempFolder gameFolder;
    ScsHost host(gameFolder.path());
    ASSERT_EQ(host.init(), "init 0");
    host.command("config truck rpm.limit/4294967295/5/2500");

    // The profiles a user gets when picking Euro Truck Simulator.
    const std::wstring folder = core::util::getExecutableFolder();
    Source::Profile::SourceProfile_1 sourceProfile;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\Euro Truck Simulator.spr",
                                                           sourceProfile));
    ASSERT_EQ(sourceProfile.simid, 18);
    Morva::Profile::MorvaProfile_2 seatProfile;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    dispatcher->start();

    std::uint64_t time = 3600ull * 1000000;
    const bool left = driveUntil(host, time, 0.05f, seat, 0.05f);
    const bool right = driveUntil(host, time, -0.05f, seat, -0.05f);

    dispatcher->stop();
    ASSERT_TRUE(listener.waitForEnd(30000));
    dispatcher->join();
    host.command("shutdown");
    seat.uninstall();

    EXPECT_TRUE(sourceSink.contains(L" Simulation found. Listening."));
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}
