#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sources/nfss/NFSSCarBlocks.h"
#include "sources/nfss/NFSSSourceDevice.h"
#include "sources/rbr/RBRCarBlocks.h"
#include "sources/rbr/RBRSourceDevice.h"
#include "sources/scania/ScaniaGravity.h"
#include "sources/scania/ScaniaTruckBlocks.h"
#include "sources/scania/ScaniaTruckSourceDevice.h"
#include "sources/wrc4/WRC4CarBlocks.h"
#include "sources/wrc4/WRC4SourceDevice.h"
#include "tests/helpers/explorer64/FakeGameProcess.h"
#include "tests/helpers/explorer64/FakeMemoryGameProcess.h"
#include "tests/sources/memorygames/SourceTestSupport.h"

using testsupport::FakeGameVersions;
using testsupport::FakeMemoryGameProcess;

namespace {

constexpr std::uint32_t imageBase = FakeMemoryGameProcess::imageBase;

class MemorySourceDeviceTest : public ::testing::Test, public memorytest::SourceFixture {};

// RBR's car, driving along y at 20 m/s; tick i puts it 0.2 m further.
void putRBRCar(FakeMemoryGameProcess& game, std::uint32_t car, int tick) {
    using B = Source::RBR::RBRCarBlocks;
    ASSERT_TRUE(game.putFloats(car + B::positionOffset, {0.0f, 0.2f * tick, 0.0f}));
    ASSERT_TRUE(game.putFloats(car + B::velocityOffset, {0.0f, 20.0f, 0.0f}));
    ASSERT_TRUE(game.putFloats(car + B::accelerationOffset, {0.0f, 0.0f, 9.81f}));
    ASSERT_TRUE(game.putFloats(car + B::orientationOffset, {1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

}  // namespace

TEST_F(MemorySourceDeviceTest, RBRWaitsTwoSecondsReadsItsCarAndReportsTheLoss) {
    FakeMemoryGameProcess game(L"RichardBurnsRally_SSE.exe");
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(game.put(Source::RBR::RBRSourceDevice::versionAddress, std::uint8_t{139}));
    Source::RBR::RBRSourceDevice rbr(&log);
    ASSERT_TRUE(rbr.init(profile));
    EXPECT_EQ(lastLine(), L"Richard Burns Rally Waiting for simulation to start.");

    EXPECT_FALSE(rbr.connect());  // found now
    clock.advanceSeconds(1.999);
    EXPECT_FALSE(rbr.connect());
    EXPECT_EQ(count(L"Richard Burns Rally found."), 0);
    clock.advanceSeconds(0.001);
    ASSERT_TRUE(rbr.connect());
    EXPECT_TRUE(rbr.isConnected());
    EXPECT_EQ(lastLine(), L"Richard Burns Rally found.");

    // No car yet (the menus): no data.
    ASSERT_TRUE(rbr.getOutput(output));
    EXPECT_FALSE(output.valid);
    const std::uint32_t car = game.allocate(600);
    ASSERT_TRUE(game.put(std::uint32_t{0x8E9F20}, car));
    putRBRCar(game, car, 0);
    ASSERT_TRUE(rbr.getOutput(output));
    EXPECT_FALSE(output.valid);  // the first state primes
    putRBRCar(game, car, 1);
    ASSERT_TRUE(rbr.getOutput(output));
    ASSERT_TRUE(output.valid);
    EXPECT_NEAR(output.trajectory.z, -1.0f, 1e-5f);

    game.end();
    EXPECT_FALSE(rbr.getOutput(output));
    EXPECT_EQ(lastLine(), L"Richard Burns Rally lost. Waiting for simulation to (re)start");
    rbr.disconnect();
    EXPECT_FALSE(rbr.isConnected());
    EXPECT_FALSE(rbr.connect());
}

TEST_F(MemorySourceDeviceTest, RBRRefusesAnUnknownBuildAndLooksAgain) {
    FakeMemoryGameProcess game(L"RichardBurnsRally_NoSSE.exe");
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(game.put(Source::RBR::RBRSourceDevice::versionAddress, std::uint8_t{17}));
    Source::RBR::RBRSourceDevice rbr(&log);
    EXPECT_EQ(connectWithin(rbr, 5), -1);
    // Each refusal releases the game: lookup, wait and message again.
    EXPECT_EQ(count(L"Richard Burns Rally Error: Unknown version of RBR found."), 2);
    EXPECT_EQ(count(L"Richard Burns Rally found."), 0);
    EXPECT_FALSE(rbr.isConnected());
}

TEST_F(MemorySourceDeviceTest, TheProcessIsReleasedWhenASettlingSourceIsDestroyed) {
    FakeMemoryGameProcess game(L"RichardBurnsRally_SSE.exe");
    ASSERT_TRUE(game.ready());
    const int before = testsupport::handleCount(GetCurrentProcessId());
    {
        Source::RBR::RBRSourceDevice rbr(&log);
        EXPECT_FALSE(rbr.connect());
        EXPECT_EQ(testsupport::handleCount(GetCurrentProcessId()), before + 1);
    }
    EXPECT_EQ(testsupport::handleCount(GetCurrentProcessId()), before);
}

TEST_F(MemorySourceDeviceTest, ShiftTwoUnleashedConnectsAsGameTwo) {
    FakeMemoryGameProcess game(L"SHIFT2U.exe");
    ASSERT_TRUE(game.ready());
    Source::NFSS::NFSSSourceDevice shift(&log);
    ASSERT_EQ(connectWithin(shift, 3), 2);
    EXPECT_EQ(shift.game(), 2);
    EXPECT_EQ(shift.chainStart(), imageBase + 0xB7D750);
    EXPECT_EQ(lastLine(), L"NFS Shift 1-2 found.");

    // The menus: no chain yet, no data and no loss.
    ASSERT_TRUE(shift.getOutput(output));
    EXPECT_FALSE(output.valid);

    // Chain start -> a (+96) -> b (+28) -> car (+0).
    const std::uint32_t a = game.allocate(256);
    const std::uint32_t b = game.allocate(256);
    const std::uint32_t car = game.allocate(256);
    ASSERT_TRUE(game.put(imageBase + 0xB7D750, a));
    ASSERT_TRUE(game.put(a + 96, b));
    ASSERT_TRUE(game.put(b + 28, car));
    using B = Source::NFSS::NFSSCarBlocks;
    for (int tick = 0; tick < 2; ++tick) {
        ASSERT_TRUE(game.putFloats(car + B::timeStampOffset, {1.0f + 0.01f * tick}));
        ASSERT_TRUE(game.putFloats(car + B::positionOffset, {0.2f * tick, 0, 0}));
        ASSERT_TRUE(game.putFloats(car + B::velocityOffset, {20, 0, 0}));
        ASSERT_TRUE(game.putFloats(car + B::accelerationOffset, {0, 0, 5}));
        ASSERT_TRUE(game.putFloats(car + B::orientationOffset, {1, 0, 0, 0}));
        ASSERT_TRUE(shift.getOutput(output));
    }
    ASSERT_TRUE(output.valid);
    // trajectory = k (a.x, a.z, -a.y).
    EXPECT_NEAR(output.trajectory.y, 5 * 0.101936795f, 1e-6f);

    // After a state, a chain that cannot be read means the game is lost.
    game.end();
    EXPECT_FALSE(shift.getOutput(output));
    EXPECT_EQ(lastLine(), L"NFS Shift 1-2 lost. Waiting for simulation to (re)start");
}

TEST_F(MemorySourceDeviceTest, GamesOfOtherVersionsAreRefusedOnEveryAttempt) {
    struct Case {
        std::wstring executable;
        std::unique_ptr<Source::SourceDevice> source;
        std::wstring message;
    };
    Case cases[] = {
        {L"SHIFT.exe", std::make_unique<Source::NFSS::NFSSSourceDevice>(&log),
         L"NFS Shift 1-2 Error: Unsupported version of NFS Shift found. Version 1.0.2.0 required."},
        {L"SHIFT2U.exe", std::make_unique<Source::NFSS::NFSSSourceDevice>(&log),
         L"NFS Shift 1-2 Error: Unsupported version of NFS Shift 2 Unleashed found. Version 1.0.2.0 required."},
        {L"scania_truck_driving_simulator.exe", std::make_unique<Source::ScaniaTruck::ScaniaTruckSourceDevice>(&log),
         L"Scania Truck Simulator Error: Unsupported version of Scania Truck Simulator found. Version 1.6.1 "
         L"required."},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(std::string(c.executable.begin(), c.executable.end()));
        FakeMemoryGameProcess game(c.executable, FakeGameVersions::Unsupported);
        ASSERT_TRUE(game.ready());
        log.lines.clear();
        EXPECT_EQ(connectWithin(*c.source, 3), -1);
        EXPECT_EQ(count(c.message), 4);
        EXPECT_EQ(log.lines.size(), 4u);
    }
}

TEST_F(MemorySourceDeviceTest, ScaniaFollowsBothChainsFromTheMainModule) {
    Source::ScaniaTruck::ScaniaGravity::reset();
    FakeMemoryGameProcess game(L"scania_truck_driving_simulator.exe");
    ASSERT_TRUE(game.ready());
    Source::ScaniaTruck::ScaniaTruckSourceDevice scania(&log);
    ASSERT_EQ(connectWithin(scania, 3), 2);
    EXPECT_EQ(lastLine(), L"Scania Truck Simulator found.");

    using B = Source::ScaniaTruck::ScaniaTruckBlocks;
    // Truck: start -> +0x2C -> +0x40 -> +0x28 -> +0; rpm: start -> +0xA8 -> +0x7F8 -> +0x1E4.
    std::uint32_t at = imageBase + B::truckChainStart;
    for (std::uint32_t offset : {0x2Cu, 0x40u, 0x28u}) {
        const std::uint32_t next = game.allocate(256);
        ASSERT_TRUE(game.put(at, next));
        at = next + offset;
    }
    const std::uint32_t truck = game.allocate(512);
    ASSERT_TRUE(game.put(at, truck));
    at = imageBase + B::rpmChainStart;
    for (std::uint32_t offset : {0xA8u, 0x7F8u}) {
        const std::uint32_t next = game.allocate(0x800);
        ASSERT_TRUE(game.put(at, next));
        at = next + offset;
    }
    const std::uint32_t engine = game.allocate(0x200);
    ASSERT_TRUE(game.put(at, engine));
    ASSERT_TRUE(game.putFloats(engine + 0x1E4, {1500.0f}));
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(
            game.putFloats(truck + B::matrixOffset, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0.05f * tick, 1}));
        ASSERT_TRUE(game.putFloats(truck + B::velocityOffset, {0, 0, 5, 0}));
        ASSERT_TRUE(game.putFloats(truck + B::accelerationOffset, {2, 12, 0, 0}));
        ASSERT_TRUE(game.putFloats(truck + B::angularVelocityOffset, {0, 1, 0, 0}));
        ASSERT_TRUE(scania.getOutput(output));
    }
    ASSERT_TRUE(output.valid);
    EXPECT_LT(output.trajectory.x, 0.0f);
    EXPECT_GT(output.fx.lengthSquared(), 0.0f);

    game.end();
    EXPECT_FALSE(scania.getOutput(output));
    EXPECT_EQ(lastLine(), L"Scania Truck Simulator lost. Waiting for simulation to (re)start");
    Source::ScaniaTruck::ScaniaGravity::reset();
}

TEST_F(MemorySourceDeviceTest, WRC4FollowsItsFiveLevelsFromTheEngineAndOutputsFromTheThirdStamp) {
    FakeMemoryGameProcess game(L"WRC4.exe");
    ASSERT_TRUE(game.ready());
    Source::WRC4::WRC4SourceDevice wrc(&log);
    ASSERT_EQ(connectWithin(wrc, 3), 2);
    EXPECT_EQ(lastLine(), L"WRC 4 found.");

    // Engine.dll + 0x47AEEC -> +12 -> +164 -> +48 -> +8 -> +16: each level its own offset.
    using B = Source::WRC4::WRC4CarBlocks;
    std::uint32_t at = game.engineBase() + B::chainStart;
    const std::uint32_t offsets[5] = {12, 164, 48, 8, 16};
    for (int level = 0; level < 4; ++level) {
        const std::uint32_t next = game.allocate(256);
        ASSERT_TRUE(game.put(at, next));
        at = next + offsets[level];
    }
    const std::uint32_t record = game.allocate(256);
    ASSERT_TRUE(game.put(at, record - offsets[4]));
    for (int tick = 0; tick < 4; ++tick) {
        const float t = 0.01f * tick;
        ASSERT_TRUE(game.putFloats(record + B::timeStampOffset, {1.0f + t}));
        ASSERT_TRUE(
            game.putFloats(record + B::matrixOffset, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10 * t + t * t, 0, 0, 1}));
        ASSERT_TRUE(wrc.getOutput(output));
        EXPECT_EQ(output.valid, tick >= 2) << tick;
    }
    game.end();
    EXPECT_FALSE(wrc.getOutput(output));
    EXPECT_EQ(lastLine(), L"WRC 4 lost. Waiting for simulation to (re)start");
}

namespace {

std::unique_ptr<Source::SourceDevice> makeSource(const std::wstring& executable, Source::SourceDeviceLogger* log) {
    if (executable == L"RichardBurnsRally_SSE.exe") {
        return std::make_unique<Source::RBR::RBRSourceDevice>(log);
    }
    if (executable == L"SHIFT.exe") {
        return std::make_unique<Source::NFSS::NFSSSourceDevice>(log);
    }
    if (executable == L"scania_truck_driving_simulator.exe") {
        return std::make_unique<Source::ScaniaTruck::ScaniaTruckSourceDevice>(log);
    }
    return std::make_unique<Source::WRC4::WRC4SourceDevice>(log);
}

// A running game the source accepts: RBR's version byte set to a known build.
std::unique_ptr<FakeMemoryGameProcess> startGame(const std::wstring& executable) {
    auto game = std::make_unique<FakeMemoryGameProcess>(executable);
    if (game->ready() && executable == L"RichardBurnsRally_SSE.exe") {
        game->put(Source::RBR::RBRSourceDevice::versionAddress, std::uint8_t{139});
    }
    return game;
}

struct GameNames {
    std::wstring executable;
    std::wstring displayName;
};

const GameNames memoryGames[] = {
    {L"RichardBurnsRally_SSE.exe", L"Richard Burns Rally"},
    {L"SHIFT.exe", L"NFS Shift 1-2"},
    {L"scania_truck_driving_simulator.exe", L"Scania Truck Simulator"},
    {L"WRC4.exe", L"WRC 4"},
};

}  // namespace

// A game that ends in its menus, before any state was read (a crash while loading, a quit),
// is lost at once, and the same game started again is found again.
TEST_F(MemorySourceDeviceTest, AGameThatEndsBeforeItsFirstStateIsLostAndFoundAgain) {
    for (const GameNames& g : memoryGames) {
        SCOPED_TRACE(std::string(g.executable.begin(), g.executable.end()));
        const std::unique_ptr<Source::SourceDevice> source = makeSource(g.executable, &log);
        {
            const auto game = startGame(g.executable);
            ASSERT_TRUE(game->ready());
            ASSERT_EQ(connectWithin(*source, 3), 2);
            // The menus: nothing to read yet.
            ASSERT_TRUE(source->getOutput(output));
            EXPECT_FALSE(output.valid);
            game->end();
            EXPECT_FALSE(source->getOutput(output));
            EXPECT_EQ(lastLine(), g.displayName + L" lost. Waiting for simulation to (re)start");
            source->disconnect();
            EXPECT_EQ(connectWithin(*source, 3), -1);
        }
        const auto again = startGame(g.executable);
        ASSERT_TRUE(again->ready());
        EXPECT_EQ(connectWithin(*source, 3), 2);
        EXPECT_EQ(lastLine(), g.displayName + L" found.");
        source->disconnect();
    }
}

// A game that ends during the two seconds' wait is lost, never taken for a privilege
// problem, and the game started again is waited for from when it was found.
TEST_F(MemorySourceDeviceTest, AGameThatEndsWhileItSettlesIsLostAndLookedForAgain) {
    for (const GameNames& g : memoryGames) {
        SCOPED_TRACE(std::string(g.executable.begin(), g.executable.end()));
        log.lines.clear();
        const std::unique_ptr<Source::SourceDevice> source = makeSource(g.executable, &log);
        const auto first = startGame(g.executable);
        ASSERT_TRUE(first->ready());
        EXPECT_FALSE(source->connect());  // found now
        first->end();
        clock.advanceSeconds(1.0);
        const auto second = startGame(g.executable);
        ASSERT_TRUE(second->ready());
        EXPECT_FALSE(source->connect());
        const std::wstring lost = g.displayName + L" lost. Waiting for simulation to (re)start";
        EXPECT_EQ(log.lines, std::vector<std::wstring>{lost});
        clock.advanceSeconds(1.999);
        EXPECT_FALSE(source->connect());
        clock.advanceSeconds(0.001);
        EXPECT_TRUE(source->connect());
        EXPECT_EQ(log.lines, (std::vector<std::wstring>{lost, g.displayName + L" found."}));
        source->disconnect();
    }
}
