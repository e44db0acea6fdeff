// The whole road of rFactor 2 telemetry: the plug-in in a fake rFactor 2 publishes each
// update, the rFactor source made by the factory reads the shared record, and the
// dispatcher drives the emulated seat with the forces built from it.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/plugins/pluginhost/FakeHostProcess.h"
#include "tests/plugins/rfactorfamily/PluginLibraries.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FramePacer.h"
#include "tests/support/TempFolder.h"

namespace {

// Updates of 10 ms with the given lateral acceleration (m/s², vehicle x), as the game sends
// them through a steady corner.
void corner(testsupport::FakeHostProcess& host, double lateral, int updates) {
    const std::string line =
        "telemetry 0.01 100 2 50 0 0 30 " + std::to_string(lateral) + " 0 0 1 0 0 0 1 0 0 0 1 0 0 0";
    testsupport::FramePacer frames(std::chrono::milliseconds(10));
    for (int i = 0; i < updates; ++i) {
        host.command(line);
        frames.wait();
    }
}

}  // namespace

TEST(RFactor2EndToEnd, TheLateralForceFollowsTheCorner) {
    testsupport::CapturingLogger::install();
    testsupport::ShippedProfileRun run;

    testsupport::TempFolder gameFolder;
    testsupport::FakeHostProcess host(gameFolder.path(), {"RFactor2TestHost.exe", hostabi::rFactor2Library});
    ASSERT_EQ(host.command("create"), "created");
    host.command("slot 1 1000");
    host.command("slot 5");

    ASSERT_TRUE(run.start(L"rFactor 1-2 GSC LMU.spr", 5)) << run.why;
    ASSERT_TRUE(run.waitForSourceLine(L" Simulation found. Listening."));

    corner(host, 8.0, 200);
    const std::vector<float> one = run.takeLateralForces();
    corner(host, -8.0, 200);
    const std::vector<float> other = run.takeLateralForces();
    ASSERT_TRUE(run.finish());
    host.command("slot 2");
    host.command("destroy");

    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(other.empty());
    EXPECT_GT(std::fabs(one.back()), 0.05f);
    EXPECT_GT(std::fabs(other.back()), 0.05f);
    EXPECT_LT(one.back() * other.back(), 0.0f);
}
