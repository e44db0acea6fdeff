// The whole road of Aerofly FS 2 telemetry: the plug-in in a fake simulator publishes each
// frame, the Aerofly source made by the factory reads it, and the dispatcher drives the
// emulated seat with the forces built from it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/util/FileUtil.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/plugins/aerofly/AeroflyTestTools.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using namespace aeroflytest;

namespace {

// The lateral seat value of the last SET FORCE report, or 0 before the first.
float lateralForce(const testsupport::EmulatedSeat& seat) {
    const auto reports = seat.writtenReports(0xB1);
    if (reports.empty()) {
        return 0.0f;
    }
    const auto& report = reports.back();
    return static_cast<std::int16_t>(report[2] | report[3] << 8) / 32767.0f;
}

// Flies banked frames until the seat's lateral force passes the threshold on the expected
// side or the deadline passes.
bool flyUntil(AeroflyHost& host, double bank, const testsupport::EmulatedSeat& seat, float threshold) {
    const Stream frame = straight(0.0, bank);
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (GetTickCount64() < deadline) {
        host.update(frame, 0.02);
        const float force = lateralForce(seat);
        if (threshold > 0.0f ? force > threshold : force < threshold) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(AeroflyEndToEnd, OppositeBanksPressOppositeWays) {
    testsupport::CapturingLogger::install();
    testsupport::EmulatedSeat seat;
    seat.install();

    testsupport::TempFolder simulatorFolder;
    AeroflyHost host(simulatorFolder.path());
    ASSERT_EQ(host.command("init"), "init 1");

    // The profiles a user gets when picking Aerofly FS2.
    const std::wstring folder = core::util::getExecutableFolder();
    Source::Profile::SourceProfile_1 sourceProfile;
    ASSERT_TRUE(
        Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\Aerofly FS2.spr", sourceProfile));
    ASSERT_EQ(sourceProfile.simid, 24);
    Morva::Profile::MorvaProfile_2 seatProfile;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    dispatcher->start();

    const bool positive = flyUntil(host, 0.5, seat, 0.05f);
    const bool negative = flyUntil(host, -0.5, seat, -0.05f);

    dispatcher->stop();
    ASSERT_TRUE(listener.waitForEnd(30000));
    dispatcher->join();
    host.command("shutdown");
    seat.uninstall();

    EXPECT_TRUE(sourceSink.contains(L" Simulation found. Listening."));
    EXPECT_TRUE(positive);
    EXPECT_TRUE(negative);
}
