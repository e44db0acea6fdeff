// The whole road of SCS telemetry: the plug-in in a fake game publishes each frame, the
// Euro Truck source made by the factory reads it, and the dispatcher drives the emulated
// seat with the forces built from it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/plugins/pluginhost/DriveUntil.h"
#include "tests/plugins/scs/ScsTestTools.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using namespace scstest;

TEST(EuroTruckEndToEnd, LeftAndRightCirclesPressBothWays) {
    testsupport::CapturingLogger::install();
    testsupport::TempFolder gameFolder;
    ScsHost host(gameFolder.path());
    ASSERT_EQ(host.init(), "init 0");
    host.command("config truck rpm.limit/4294967295/5/2500");

    testsupport::ShippedProfileRun run;
    ASSERT_TRUE(run.start(L"Euro Truck Simulator.spr", 18)) << run.why;
    ASSERT_TRUE(run.waitForSourceLine(L" Simulation found. Listening."));
    // Frames 20 ms of game time apart of a truck circling at 15 m/s.
    std::uint64_t time = 3600ull * 1000000;
    const auto circle = [&](float yawRate) {
        return [&host, &time, yawRate] {
            time += 20000;
            host.command("frame 0 " + std::to_string(time));
            host.command("vector truck.local.velocity.linear 0 0 -15");
            host.command("vector truck.local.velocity.angular 0 " + std::to_string(yawRate) + " 0");
            host.command("float truck.engine.rpm 1200");
            host.command("end");
        };
    };
    const bool left = testsupport::driveUntilLateral(run, circle(0.05f), 0.05f);
    const bool right = testsupport::driveUntilLateral(run, circle(-0.05f), -0.05f);
    ASSERT_TRUE(run.finish());
    host.command("shutdown");

    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}
