// The whole road of Richard Burns Rally's telemetry: the fake game, named as the game, keeps
// a car in a steady turn in its memory; the source the factory makes for the shipped profile
// reads it, and the dispatcher drives the emulated seat with the forces built from it.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/util/Clock.h"
#include "sources/rbr/RBRCarBlocks.h"
#include "sources/rbr/RBRSourceDevice.h"
#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/helpers/explorer64/FakeMemoryGameProcess.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FramePacer.h"

namespace {

// A car driving at 20 m/s on a flat stage, turning at a steady rate, written into the game
// as the game would keep it: the orientation's rows are the car's lateral, forward and up
// axes in the stage's axes (z up).
class TurningCar {
public:
    TurningCar(testsupport::FakeMemoryGameProcess& game, std::uint32_t car) : game(game), car(car) {}

    // Drives on for the time that has passed since the last call, at the given turn rate.
    bool drive(double seconds, float rate) {
        const float dt = static_cast<float>(seconds);
        heading += rate * dt;
        const float c = std::cos(heading);
        const float s = std::sin(heading);
        // Forward (-s, c, 0), lateral (c, s, 0); the turn pulls towards its centre.
        x += -s * speed * dt;
        y += c * speed * dt;
        using B = Source::RBR::RBRCarBlocks;
        const float pull = -speed * rate;
        return game.putFloats(car + B::positionOffset, {x, y, 0}) &&
               game.putFloats(car + B::velocityOffset, {-s * speed, c * speed, 0}) &&
               game.putFloats(car + B::accelerationOffset, {c * pull, s * pull, 0}) &&
               game.putFloats(car + B::angularVelocityOffset, {0, 0, rate}) &&
               game.putFloats(car + B::orientationOffset, {c, s, 0, -s, c, 0, 0, 0, 1});
    }

private:
    static constexpr float speed = 20.0f;
    testsupport::FakeMemoryGameProcess& game;
    std::uint32_t car;
    float heading = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

// Keeps the car turning for the given time, in steps of about 10 ms of the program's clock.
bool turnFor(TurningCar& car, double seconds, float rate) {
    const double start = core::util::Clock::seconds();
    double last = start;
    testsupport::FramePacer steps(std::chrono::milliseconds(10));
    while (last - start < seconds) {
        steps.wait();
        const double now = core::util::Clock::seconds();
        if (!car.drive(now - last, rate)) {
            return false;
        }
        last = now;
    }
    return true;
}

}  // namespace

TEST(RBREndToEnd, ASteadyTurnPressesTowardsTheOutsideOfTheTurn) {
    testsupport::CapturingLogger::install();
    testsupport::ShippedProfileRun run;

    testsupport::FakeMemoryGameProcess game(L"RichardBurnsRally_SSE.exe");
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(game.put(Source::RBR::RBRSourceDevice::versionAddress, std::uint8_t{232}));
    const std::uint32_t carObject = game.allocate(600);
    ASSERT_TRUE(game.put(std::uint32_t{0x8EF660}, carObject));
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
