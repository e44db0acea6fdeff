// The whole road of rFactor 2 telemetry: the plug-in in a fake rFactor 2 publishes each
// update, the rFactor source made by the factory reads the shared record, and the
// dispatcher drives the emulated seat with the forces built from it.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/util/FileUtil.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/plugins/rfactorfamily/FakeHostProcess.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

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

// Drives updates of 10 ms with the given lateral acceleration (m/s², vehicle x), as the
// game would through a steady corner.
void corner(hostabi::FakeHostProcess& host, double lateral, int updates) {
    const std::string line =
        "telemetry 0.01 100 2 50 0 0 30 " + std::to_string(lateral) + " 0 0 1 0 0 0 1 0 0 0 1 0 0 0";
    for (int i = 0; i < updates; ++i) {
        host.command(line);
        Sleep(10);
    }
}

}  // namespace

TEST(RFactor2EndToEnd, CornersPressTowardsTheOutsideOfTheTurn) {
    testsupport::CapturingLogger::install();
    testsupport::EmulatedSeat seat;
    seat.install();

    testsupport::TempFolder gameFolder;
    hostabi::FakeHostProcess host(gameFolder.path(), {"RFactor2TestHost.exe", "MorvaRFactor2Plugin64.dll"});
    ASSERT_EQ(host.command("create"), "created");
    host.command("slot 1 1000");
    host.command("slot 5");

    // The profiles a user gets when picking rFactor.
    const std::wstring folder = core::util::getExecutableFolder();
    Source::Profile::SourceProfile_1 sourceProfile;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\rFactor 1-2 GSC LMU.spr",
                                                           sourceProfile));
    ASSERT_EQ(sourceProfile.simid, 5);
    Morva::Profile::MorvaProfile_2 seatProfile;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    dispatcher->start();

    corner(host, 8.0, 200);
    const std::vector<float> one = lateralForces(seat);
    seat.clearRecords();
    corner(host, -8.0, 200);
    const std::vector<float> other = lateralForces(seat);

    dispatcher->stop();
    ASSERT_TRUE(listener.waitForEnd(30000));
    dispatcher->join();
    host.command("slot 2");
    host.command("destroy");
    seat.uninstall();

    EXPECT_TRUE(sourceSink.contains(L" Simulation found. Listening."));
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(other.empty());
    // The lateral force follows the acceleration, one way and then the other.
    EXPECT_GT(std::abs(one.back()), 0.05f);
    EXPECT_GT(std::abs(other.back()), 0.05f);
    EXPECT_LT(one.back() * other.back(), 0.0f);
}
