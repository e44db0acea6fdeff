// The whole road of X-Plane telemetry: the plug-in in a fake simulator publishes each
// frame, the X-Plane source made by the factory reads the datagrams, and the dispatcher
// drives the emulated seat with the forces built from them.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/plugins/xplane/XPlaneHostProcess.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FramePacer.h"
#include "tests/support/TempFolder.h"

using testing::HasSubstr;

namespace {

// Flies frames of 20 ms for the given time, as the simulator would.
void fly(testsupport::XPlaneHostProcess& host, int frames) {
    testsupport::FramePacer pacer(std::chrono::milliseconds(10));
    for (int i = 0; i < frames; ++i) {
        host.command("loop 0.02");
        pacer.wait();
    }
}

}  // namespace

TEST(XPlaneEndToEnd, BankedTurnPressesTowardsTheLowWing) {
    testsupport::CapturingLogger::install();
    testsupport::ShippedProfileRun run;

    testsupport::TempFolder xplaneFolder;
    testsupport::XPlaneHostProcess host(xplaneFolder.path());
    ASSERT_THAT(host.command("start"), HasSubstr("start 1|"));
    host.command("enable");
    host.command("float sim/flightmodel/weight/m_total 8000");
    host.command("float sim/flightmodel/position/true_airspeed 70");

    ASSERT_TRUE(run.start(L"X-Plane.spr", 20)) << run.why;
    ASSERT_TRUE(run.waitForSourceLine(L"X-Plane Socket initialized. Listening."));

    // Right wing down, then left wing down: the lateral force follows the bank.
    host.command("float sim/flightmodel/position/true_phi 30");
    fly(host, 150);
    const std::vector<float> right = run.takeLateralForces();
    host.command("float sim/flightmodel/position/true_phi -30");
    fly(host, 150);
    const std::vector<float> left = run.takeLateralForces();
    ASSERT_TRUE(run.finish());
    host.command("disable");
    host.command("stop");

    ASSERT_FALSE(right.empty());
    ASSERT_FALSE(left.empty());
    EXPECT_GT(right.back(), 0.05f);
    EXPECT_LT(left.back(), -0.05f);
}
