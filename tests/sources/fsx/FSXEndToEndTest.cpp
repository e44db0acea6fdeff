// The whole road of Flight Simulator X telemetry: the fake simulator behind the fake
// SimConnect loaded into this process, the FSX source made by the factory on the shipped
// profile, the dispatcher and the emulated seat.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/util/FileUtil.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "sources/fsx/FSXSourceDevice.h"
#include "tests/core/simconnect/FakeSimConnect.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/support/CapturingLogger.h"

namespace {

// The lateral seat value of the last SET FORCE report sent, 0 before any.
float lastLateralForce(const testsupport::EmulatedSeat& seat) {
    const auto reports = seat.writtenReports(0xB1);
    if (reports.empty()) {
        return 0.0f;
    }
    const auto& report = reports.back();
    return static_cast<std::int16_t>(report[2] | report[3] << 8) / 32767.0f;
}

FS2020Telemetry cruising(float bank) {
    FS2020Telemetry t;
    t.worldVelocity[2] = 200.0;
    t.bank = bank;
    t.totalWeight = 5000.0f;
    t.trueAirspeed = 120.0f;
    t.enginePercent[0] = 80.0f;
    return t;
}

}  // namespace

TEST(FSXEndToEnd, LateralForceFollowsTheBank) {
    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    fakesimconnect::FakeSimConnect fake;
    ASSERT_TRUE(fake.ready());
    testsupport::EmulatedSeat seat;
    seat.install();
    Source::FSX::FSXSourceDevice::setLibraryPath(fakesimconnect::FakeSimConnect::libraryPath());
    fake.setAircraft(cruising(0.5f));
    fake.setStatePeriod(20000);

    // The profiles a user gets when picking Flight Simulator X.
    const std::wstring programFolder = core::util::getExecutableFolder();
    Source::Profile::SourceProfile_1 sourceProfile;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(
        programFolder + L"DefaultSourceProfiles\\Flight Simulator X Prepar3D.spr", sourceProfile));
    ASSERT_EQ(sourceProfile.simid, 6);
    Morva::Profile::MorvaProfile_2 seatProfile;
    ASSERT_TRUE(
        Morva::Profile::readMorvaProfileFromFile(programFolder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    dispatcher->start();

    // Left wing down (a positive bank), then right wing down.
    const bool left = testsupport::waitFor([&] { return lastLateralForce(seat) < -0.05f; }, 20000);
    fake.setAircraft(cruising(-0.5f));
    const bool right = testsupport::waitFor([&] { return lastLateralForce(seat) > 0.05f; }, 20000);

    dispatcher->stop();
    ASSERT_TRUE(listener.waitForEnd(30000));
    dispatcher->join();
    dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>();
    seat.uninstall();
    Source::FSX::FSXSourceDevice::setLibraryPath(L"");

    EXPECT_TRUE(left) << log->text();
    EXPECT_TRUE(right) << log->text();
    EXPECT_TRUE(sourceSink.contains(L"Flight Simulator X Prepar3D Waiting for simulation to start."));
    EXPECT_TRUE(sourceSink.contains(L"Flight Simulator X Prepar3D Simulation found. Listening."));
}
