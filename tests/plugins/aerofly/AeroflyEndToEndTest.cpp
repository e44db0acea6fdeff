// The whole road of Aerofly FS 2 telemetry: the plug-in in a fake simulator publishes each
// frame, the Aerofly source made by the factory reads it, and the dispatcher drives the
// emulated seat with the forces built from it.

#include <gtest/gtest.h>

#include "tests/plugins/aerofly/AeroflyTestTools.h"
#include "tests/plugins/pluginhost/PredefinedRun.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using namespace aeroflytest;

TEST(AeroflyEndToEnd, OppositeBanksPressOppositeWays) {
    testsupport::CapturingLogger::install();
    testsupport::TempFolder simulatorFolder;
    AeroflyHost host(simulatorFolder.path());
    ASSERT_EQ(host.command("init"), "init 1");

    testsupport::PredefinedRun run(L"Aerofly FS2.spr");
    ASSERT_TRUE(run.start());
    ASSERT_EQ(run.sourceProfile().simid, 24);
    // Frames of straight flight, banked; the lateral force follows the bank's sign.
    const auto banked = [&](double bank) { return [&host, frame = straight(0.0, bank)] { host.update(frame, 0.02); }; };
    const bool positive = run.driveUntil(banked(0.5), 0.05f);
    const bool negative = run.driveUntil(banked(-0.5), -0.05f);
    ASSERT_TRUE(run.stop());
    host.command("shutdown");

    EXPECT_TRUE(run.sourceMessages().contains(L" Simulation found. Listening."));
    EXPECT_TRUE(positive);
    EXPECT_TRUE(negative);
}
