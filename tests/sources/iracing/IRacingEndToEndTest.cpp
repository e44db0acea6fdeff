// The whole road of iRacing telemetry: a fake simulator publishes its samples in its own
// mapping, the iRacing source made by the factory reads them, and the dispatcher drives the
// emulated seat with the forces built from them, on the profiles a user gets.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/FileUtil.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/sources/iracing/FakeIRacing.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FramePacer.h"

namespace {

// The lateral seat value of the SET FORCE reports sent since the seat's records were cleared.
std::vector<float> lateralForces(const testsupport::EmulatedSeat& seat) {
    std::vector<float> forces;
    for (const auto& report : seat.writtenReports(0xB1)) {
        const auto word = static_cast<std::int16_t>(report[2] | report[3] << 8);
        forces.push_back(word / 32767.0f);
    }
    return forces;
}

// Samples 20 ms of simulation time apart, about every 10 ms, as a running simulator's are.
void drive(iracingtest::FakeIRacing& fake, iracingtest::IRacingSample& sample, int samples) {
    testsupport::FramePacer frames(std::chrono::milliseconds(10));
    for (int i = 0; i < samples; ++i) {
        sample.time += 0.02;
        fake.publish(sample);
        frames.wait();
    }
}

}  // namespace

TEST(IRacingEndToEnd, OppositeLateralAccelerationsPressOppositeWays) {
    testsupport::CapturingLogger::install();
    testsupport::EmulatedSeat seat;
    seat.install();
    iracingtest::FakeIRacing fake;
    ASSERT_TRUE(fake.started());

    const std::wstring folder = core::util::getExecutableFolder();
    Source::Profile::SourceProfile_1 sourceProfile;
    ASSERT_TRUE(
        Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\IRacing.spr", sourceProfile));
    ASSERT_EQ(sourceProfile.simid, 7);
    Morva::Profile::MorvaProfile_2 seatProfile;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    dispatcher->start();

    // The simulator runs; the source finds it at one of the dispatcher's connects.
    iracingtest::IRacingSample sample;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!sourceSink.contains(L"IRacing simulation found. Listening.") &&
           std::chrono::steady_clock::now() < deadline) {
        drive(fake, sample, 5);
    }
    // Past the reconnect pass's second, then a right-hand and a left-hand push.
    drive(fake, sample, 120);
    seat.clearRecords();
    sample.lateral = 5.0f;
    drive(fake, sample, 150);
    const std::vector<float> right = lateralForces(seat);
    seat.clearRecords();
    sample.lateral = -5.0f;
    drive(fake, sample, 150);
    const std::vector<float> left = lateralForces(seat);

    dispatcher->stop();
    ASSERT_TRUE(listener.waitForEnd(30000));
    dispatcher->join();
    seat.uninstall();

    EXPECT_TRUE(sourceSink.contains(L" Waiting for IRacing simulation to start."));
    EXPECT_TRUE(sourceSink.contains(L"IRacing simulation found. Listening."));
    ASSERT_FALSE(right.empty());
    ASSERT_FALSE(left.empty());
    EXPECT_GT(right.back(), 0.05f);
    EXPECT_LT(left.back(), -0.05f);
}
