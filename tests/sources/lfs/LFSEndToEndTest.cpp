// The whole road of Live For Speed telemetry: OutSim datagrams at 100 Hz reach the source
// that the factory makes for the shipped profile, and the dispatcher drives the emulated
// seat with the forces built from them.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/sources/lfs/LFSDatagrams.h"
#include "tests/sources/udp/UdpTestSender.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FramePacer.h"

namespace {

// Drives a car at 20 m/s, turning at yawRate (rad/s, positive to the left), one OutSim
// datagram every 10 ms for the given count.
void drive(testsupport::UdpTestSender& sender, std::uint16_t port, std::uint32_t& time, float& heading, float yawRate,
           int count) {
    testsupport::FramePacer frames(std::chrono::milliseconds(10));
    for (int i = 0; i < count; ++i) {
        lfstest::Motion m;
        m.time = time;
        m.heading = heading;
        m.angularVelocity = core::matrix::GPVector3(0.0f, 0.0f, yawRate);
        m.velocity = core::matrix::GPVector3(-20.0f * std::sin(heading), 20.0f * std::cos(heading), 0.0f);
        sender.send("127.0.0.1", port, lfstest::outSim(m).bytes);
        time += 10;
        heading += yawRate * 0.01f;
        frames.wait();
    }
}

}  // namespace

TEST(LFSEndToEnd, TheLateralForceFollowsALeftThenARightTurn) {
    testsupport::CapturingLogger::install();
    testsupport::ShippedProfileRun run;
    ASSERT_TRUE(run.start(L"Live For Speed.spr", 0)) << run.why;
    ASSERT_TRUE(run.waitForSourceLine(L"Live For Speed Socket initialized. Listening."));

    testsupport::UdpTestSender sender;
    std::uint32_t time = 5000;
    float heading = 0.0f;
    // A left turn of 1 G, then a right one: the felt force swings from one side to the other.
    drive(sender, run.sourceProfile().port, time, heading, 0.5f, 150);
    const std::vector<float> left = run.takeLateralForces();
    drive(sender, run.sourceProfile().port, time, heading, -0.5f, 150);
    const std::vector<float> right = run.takeLateralForces();
    ASSERT_TRUE(run.finish());

    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_GT(left.back(), 0.05f);
    EXPECT_LT(right.back(), -0.05f);
}
