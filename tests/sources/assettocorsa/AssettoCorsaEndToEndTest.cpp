// The whole road of Assetto Corsa telemetry: a fake game publishes its pages step by step,
// the factory's source reads them, and the dispatcher drives the emulated seat with the
// forces built from them, on the profiles a user gets.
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
#include "sources/assettocorsa/AssettoCorsaSourceDevice2.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/sources/assettocorsa/AssettoCorsaPages.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/SharedMemoryGame.h"

namespace {

// The lateral seat value of the last SET FORCE report sent since the records were cleared.
bool lastLateralForce(const testsupport::EmulatedSeat& seat, float& force) {
    const auto reports = seat.writtenReports(0xB1);
    if (reports.empty())
        return false;
    const auto& report = reports.back();
    force = static_cast<std::int16_t>(report[2] | report[3] << 8) / 32767.0f;
    return true;
}

// Drives the car rolled by roll radians, a physics step every 10 ms as the game would, until
// the seat's lateral force is above 0.05 in magnitude with the wanted sign (either, for 0),
// or 20 s have passed. Returns the last lateral force.
float rollUntil(testsupport::SharedMemoryGame& game, std::int32_t& packetId, float roll, float wantedSign,
                testsupport::EmulatedSeat& seat) {
    const auto& names = Source::AssettoCorsa::AssettoCorsaSourceDevice2::pageNames;
    seat.clearRecords();
    float force = 0.0f;
    const DWORD deadline = GetTickCount() + 20000;
    while (static_cast<LONG>(GetTickCount() - deadline) < 0) {
        actest::Physics p;
        p.packetId = ++packetId;
        p.velocity = {0.0f, 0.0f, 20.0f};
        p.roll = roll;
        EXPECT_EQ(game.write(names.physicsPage, 0, actest::physicsPage(p, 568).bytes), "ok");
        Sleep(10);
        if (lastLateralForce(seat, force) && std::fabs(force) > 0.05f && force * wantedSign >= 0.0f)
            break;
    }
    return force;
}

}  // namespace

TEST(AssettoCorsaEndToEnd, ARollOneWayAndThenTheOtherTurnsTheLateralForce) {
    testsupport::CapturingLogger::install();
    testsupport::EmulatedSeat seat;
    seat.install();

    const auto& names = Source::AssettoCorsa::AssettoCorsaSourceDevice2::pageNames;
    testsupport::SharedMemoryGame game;
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.map(names.staticPage, 1024), "ok");
    ASSERT_EQ(game.map(names.physicsPage, 568), "ok");
    ASSERT_EQ(game.map(names.graphicsPage, 1580), "ok");
    ASSERT_EQ(game.write(names.graphicsPage, 0, actest::graphicsPage(actest::statusLive, 1, 8).bytes), "ok");

    const std::wstring folder = core::util::getExecutableFolder();
    Source::Profile::SourceProfile_1 sourceProfile;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(folder + L"DefaultSourceProfiles\\Assetto Corsa.spr",
                                                           sourceProfile));
    ASSERT_EQ(sourceProfile.simid, 10);
    Morva::Profile::MorvaProfile_2 seatProfile;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(folder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    testsupport::EndListener listener;
    core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
        new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
    dispatcher->start();

    std::int32_t packetId = 0;
    const float first = rollUntil(game, packetId, 0.5f, 0.0f, seat);
    const float second = rollUntil(game, packetId, -0.5f, first > 0.0f ? -1.0f : 1.0f, seat);

    dispatcher->stop();
    ASSERT_TRUE(listener.waitForEnd(30000));
    dispatcher->join();
    seat.uninstall();

    EXPECT_TRUE(sourceSink.contains(L"Listening."));
    EXPECT_GT(std::fabs(first), 0.05f);
    EXPECT_GT(std::fabs(second), 0.05f);
    EXPECT_LT(first * second, 0.0f);
}
