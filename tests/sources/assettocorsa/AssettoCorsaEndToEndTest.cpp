// The whole road of Assetto Corsa telemetry: a fake game publishes its pages step by step,
// the factory's source reads them, and the dispatcher drives the emulated seat with the
// forces built from them, on the profiles a user gets.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sources/assettocorsa/AssettoCorsaSourceDevice2.h"
#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/sources/assettocorsa/AssettoCorsaPages.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FramePacer.h"
#include "tests/support/SharedMemoryGame.h"

namespace {

const Source::AssettoCorsa::PageNames& pages() {
    return Source::AssettoCorsa::AssettoCorsaSourceDevice2::pageNames;
}

// Drives the car rolled by roll radians, a physics step every 10 ms as the game would, until
// the seat's lateral force is above 0.05 in magnitude with the wanted sign (either, for 0),
// or 20 s have passed. Returns the last lateral force.
float rollUntil(testsupport::SharedMemoryGame& game, std::int32_t& packetId, float roll, float wantedSign,
                testsupport::ShippedProfileRun& run) {
    run.takeLateralForces();
    float force = 0.0f;
    const DWORD deadline = GetTickCount() + 20000;
    testsupport::FramePacer steps(std::chrono::milliseconds(10));
    while (static_cast<LONG>(GetTickCount() - deadline) < 0) {
        actest::Physics p;
        p.packetId = ++packetId;
        p.velocity = {0.0f, 0.0f, 20.0f};
        p.roll = roll;
        EXPECT_EQ(game.write(pages().physicsPage, 0, actest::physicsPage(p, 568).bytes), "ok");
        steps.wait();
        const std::vector<float> forces = run.takeLateralForces();
        if (!forces.empty())
            force = forces.back();
        if (std::fabs(force) > 0.05f && force * wantedSign >= 0.0f)
            break;
    }
    return force;
}

}  // namespace

TEST(AssettoCorsaEndToEnd, ARollOneWayAndThenTheOtherTurnsTheLateralForce) {
    testsupport::CapturingLogger::install();
    testsupport::ShippedProfileRun run;

    testsupport::SharedMemoryGame game;
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.map(pages().staticPage, 1024), "ok");
    ASSERT_EQ(game.map(pages().physicsPage, 568), "ok");
    ASSERT_EQ(game.map(pages().graphicsPage, 1580), "ok");
    ASSERT_EQ(game.write(pages().graphicsPage, 0, actest::graphicsPage(actest::statusLive, 1, 8).bytes), "ok");

    ASSERT_TRUE(run.start(L"Assetto Corsa.spr", 10)) << run.why;
    ASSERT_TRUE(run.waitForSourceLine(L"Listening."));

    std::int32_t packetId = 0;
    const float first = rollUntil(game, packetId, 0.5f, 0.0f, run);
    const float second = rollUntil(game, packetId, -0.5f, first > 0.0f ? -1.0f : 1.0f, run);
    ASSERT_TRUE(run.finish());

    EXPECT_GT(std::fabs(first), 0.05f);
    EXPECT_GT(std::fabs(second), 0.05f);
    EXPECT_LT(first * second, 0.0f);
}
