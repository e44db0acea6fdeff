// The whole road of Richard Burns Rally's telemetry: the fake game, named as the game, keeps
// a car in a steady turn in its memory; the source the factory makes for the shipped profile
// reads it, and the dispatcher drives the emulated seat with the forces built from it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/helpers/explorer64/FakeMemoryGameProcess.h"
#include "tests/sources/memorygames/TurningCar.h"
#include "tests/support/CapturingLogger.h"

using testsupport::TurningCar;
using testsupport::turnFor;

TEST(RBREndToEnd, ASteadyTurnPressesTowardsTheOutsideOfTheTurn) {
    testsupport::CapturingLogger::install();
    testsupport::ShippedProfileRun run;

    testsupport::FakeMemoryGameProcess game(L"RichardBurnsRally_SSE.exe");
    ASSERT_TRUE(game.ready());
    const std::uint32_t carObject = TurningCar::place(game);
    ASSERT_NE(carObject, 0u);
    TurningCar car(game, carObject);
    ASSERT_TRUE(car.drive(0.0, 0.0f));

    ASSERT_TRUE(run.start(L"Richard Burns Rally.spr", 4)) << run.why;
    // The source reads the game two seconds after finding it, at the dispatcher's next try;
    // meanwhile the car drives straight on.
    const DWORD start = GetTickCount();
    while (!run.waitForSourceLine(L"Richard Burns Rally found.", 0) && GetTickCount() - start < 10000) {
        ASSERT_TRUE(turnFor(car, 0.1, 0.0f));
    }
    ASSERT_TRUE(run.waitForSourceLine(L"Richard Burns Rally found.", 0));

    // A right turn, then a left turn: the lateral force follows.
    run.takeLateralForces();
    ASSERT_TRUE(turnFor(car, 1.5, -0.5f));
    const std::vector<float> right = run.takeLateralForces();
    ASSERT_TRUE(turnFor(car, 1.5, 0.5f));
    const std::vector<float> left = run.takeLateralForces();
    ASSERT_TRUE(run.finish());

    EXPECT_TRUE(run.sourceSink.contains(L"Richard Burns Rally Waiting for simulation to start."));
    EXPECT_FALSE(run.sourceSink.contains(L"Richard Burns Rally lost. Waiting for simulation to (re)start"));
    ASSERT_FALSE(right.empty());
    ASSERT_FALSE(left.empty());
    EXPECT_GT(right.back(), 0.05f);
    EXPECT_LT(left.back(), -0.05f);
}
