// The whole road of Live For Speed telemetry: OutSim datagrams at 100 Hz reach the source
// that the factory makes for the shipped profile, and the dispatcher drives the emulated
// seat with the forces built from them.

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/FileUtil.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/sources/lfs/LFSDatagrams.h"
#include "tests/sources/udp/UdpTestSender.h"
#include "tests/support/CapturingLogger.h"

namespace {

// Drives a car at 20 m/s, turning at yawRate (rad/s, positive to the left), one OutSim
// datagram every 10 ms for the given count.
void drive(testsupport::UdpTestSender& sender, std::uint16_t port, std::uint32_t& time, float& heading,
           float yawRate, int count) {
    for (int i = 0; i < count; ++i) {
        lfstest::Motion m;
        m.time = time;
        m.heading = heading;
        m.angularVelocity = core::matrix::GPVector3(0.0f, 0.0f, yawRate);
        m.velocity = core::matrix::GPVector3(-20.0f * std::sin(heading), 20.0f * std::cos(heading), 0.0f);
        sender.send("127.0.0.1", port, lfstest::outSim(m).bytes);
        time += 10;
        heading += yawRate * 0.01f;
        Sleep(10);
    }
}

}  // namespace

TEST(LFSEndToEnd, TheLateralForceFollowsALeftThenARightTurn) {
    testsupport::CapturingLogger::install();
    testsupport::EmulatedSeat seat;
    seat.install();

    // The profiles a user gets when picking Live For Speed.
    const std::wstring folder = core::util::getExecutableFolder();
    Source::Profile::SourceProfile_1 sourceProfile;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\Live For Speed.spr",
                                                           sourceProfile));
    ASSERT_EQ(sourceProfile.simid, 0);
    Morva::Profile::MorvaProfile_2 seatProfile;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    dispatcher->start();
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return sourceSink.contains(L"Live For Speed Socket initialized. Listening."); }, 10000));

    testsupport::UdpTestSender sender;
    std::uint32_t time = 5000;
    float heading = 0.0f;
    // A left turn of 1 G, then a right one: the felt force swings from one side to the other.
    drive(sender, sourceProfile.port, time, heading, 0.5f, 150);
    const std::vector<float> left = seat.lateralForces();
    seat.clearRecords();
    drive(sender, sourceProfile.port, time, heading, -0.5f, 150);
    const std::vector<float> right = seat.lateralForces();

    dispatcher->stop();
    ASSERT_TRUE(listener.waitForEnd(30000));
    dispatcher->join();
    seat.uninstall();

    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_GT(left.back(), 0.05f);
    EXPECT_LT(right.back(), -0.05f);
}
