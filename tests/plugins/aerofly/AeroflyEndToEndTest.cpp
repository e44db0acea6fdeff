// The whole road of Aerofly FS 2 telemetry: the plug-in in a fake simulator publishes each
// frame, the Aerofly source made by the factory reads it, and the dispatcher drives the
// emulated seat with the forces built from it.

#include <gtest/gtest.h>

#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/plugins/aerofly/AeroflyTestTools.h"
#include "tests/plugins/pluginhost/DriveUntil.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using namespace aeroflytest;

TEST(AeroflyEndToEnd, OppositeBanksPressOppositeWays) {
    testsupport::CapturingLogger::install();
    testsupport::TempFolder simulatorFolder;
    AeroflyHost host(simulatorFolder.path());
    ASSERT_EQ(host.command("init"), "init 1");

    testsupport::ShippedProfileRun run;
    ASSERT_TRUE(run.start(L"Aerofly FS2.spr", 24)) << run.why;
    ASSERT_TRUE(run.waitForSourceLine(L" Simulation found. Listening."));
    // Frames of straight flight, banked; the lateral force follows the bank's sign.
    const auto banked = [&](double bank) { return [&host, frame = straight(0.0, bank)] { host.update(frame, 0.02); }; };
    const bool positive = testsupport::driveUntilLateral(run, banked(0.5), 0.05f);
    const bool negative = testsupport::driveUntilLateral(run, banked(-0.5), -0.05f);
    ASSERT_TRUE(run.finish());
    host.command("shutdown");

    EXPECT_TRUE(positive);
    EXPECT_TRUE(negative);
}
