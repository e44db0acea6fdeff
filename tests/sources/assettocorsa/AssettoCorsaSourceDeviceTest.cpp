// The Assetto Corsa sources against a fake game that creates the pages under the games'
// own names (so these tests run one at a time).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/profile/SourceProfile_1.h"
#include "sources/assettocorsa/AssettoCorsaEvoSourceDevice.h"
#include "sources/assettocorsa/AssettoCorsaSourceDevice2.h"
#include "sources/sharedmemory/GameMapping.h"
#include "tests/sources/assettocorsa/AssettoCorsaPages.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/FakeClock.h"
#include "tests/support/SharedMemoryGame.h"

using Source::AssettoCorsa::AssettoCorsaSourceDevice;
using Source::AssettoCorsa::PageNames;

namespace {

const float quarterTurn = 1.5707964f;

// The game's three pages under one game's names; sizes as small as the game's own records.
struct FakeAssettoCorsa {
    explicit FakeAssettoCorsa(const PageNames& names) : names(names) {}

    std::string mapStatic() { return game.map(names.staticPage, 1024); }
    std::string mapPhysics() { return game.map(names.physicsPage, 568); }
    std::string mapGraphics() { return game.map(names.graphicsPage, 1580); }
    void mapAll() {
        ASSERT_EQ(mapStatic(), "ok");
        ASSERT_EQ(mapPhysics(), "ok");
        ASSERT_EQ(mapGraphics(), "ok");
    }
    void drive(const actest::Physics& p, std::int32_t status = actest::statusLive) {
        ASSERT_EQ(game.write(names.graphicsPage, 0, actest::graphicsPage(status, p.packetId, 8).bytes), "ok");
        ASSERT_EQ(game.write(names.physicsPage, 0, actest::physicsPage(p, 568).bytes), "ok");
    }

    PageNames names;
    testsupport::SharedMemoryGame game;
};

// A source of one of the two games, on a hand-driven clock.
template <typename Device>
struct Reading {
    testsupport::FakeClock clock;  // before the device: its filters read the clock when built
    testsupport::RecordingSourceLogger messages;
    std::unique_ptr<Device> device{new Device(&messages)};
    Source::SourceOutput output;

    bool tick() {
        clock.advanceSeconds(0.01);
        return device->getOutput(output);
    }
};

actest::Physics step(std::int32_t id) {
    actest::Physics p;
    p.packetId = id;
    return p;
}

template <typename Device>
void expectConnectOnlyOnceAllThreePagesExist() {
    Reading<Device> source;
    FakeAssettoCorsa game(Device::pageNames);
    ASSERT_TRUE(game.game.started());
    EXPECT_TRUE(source.device->init(Source::Profile::SourceProfile_1()));
    EXPECT_FALSE(source.device->isConnected());
    EXPECT_FALSE(source.device->connect());
    ASSERT_EQ(game.mapStatic(), "ok");
    EXPECT_FALSE(source.device->connect());
    ASSERT_EQ(game.mapPhysics(), "ok");
    EXPECT_FALSE(source.device->connect());
    EXPECT_FALSE(source.device->isConnected());
    ASSERT_EQ(game.mapGraphics(), "ok");
    EXPECT_TRUE(source.device->connect());
    EXPECT_TRUE(source.device->isConnected());
    // One line, and no name in front of it; the failed connects said nothing.
    ASSERT_EQ(source.messages.lines.size(), 1u);
    EXPECT_EQ(source.messages.lines[0], L"Listening.");
}

}  // namespace

TEST(AssettoCorsaSourceDeviceTest, ConnectFailsSilentlyUntilAllThreePagesExist) {
    expectConnectOnlyOnceAllThreePagesExist<Source::AssettoCorsa::AssettoCorsaSourceDevice2>();
    expectConnectOnlyOnceAllThreePagesExist<Source::AssettoCorsaEvo::AssettoCorsaEvoSourceDevice>();
}

TEST(AssettoCorsaSourceDeviceTest, EachGameOpensOnlyItsOwnPages) {
    FakeAssettoCorsa assettoCorsa(Source::AssettoCorsa::AssettoCorsaSourceDevice2::pageNames);
    assettoCorsa.mapAll();
    Reading<Source::AssettoCorsaEvo::AssettoCorsaEvoSourceDevice> evo;
    EXPECT_FALSE(evo.device->connect());
    Reading<Source::AssettoCorsa::AssettoCorsaSourceDevice2> first;
    EXPECT_TRUE(first.device->connect());

    FakeAssettoCorsa evoGame(Source::AssettoCorsaEvo::AssettoCorsaEvoSourceDevice::pageNames);
    evoGame.mapAll();
    EXPECT_TRUE(evo.device->connect());
}

TEST(AssettoCorsaSourceDeviceTest, ReadsTheGamesStepsAndStaysReadableOnceTheGameHasGone) {
    Reading<Source::AssettoCorsa::AssettoCorsaSourceDevice2> source;
    auto game = std::make_unique<FakeAssettoCorsa>(Source::AssettoCorsa::AssettoCorsaSourceDevice2::pageNames);
    game->mapAll();
    ASSERT_TRUE(source.device->connect());

    game->drive(step(1), actest::statusPause);
    ASSERT_TRUE(source.tick());
    EXPECT_FALSE(source.output.valid);  // not driving
    game->drive(step(1));
    ASSERT_TRUE(source.tick());
    EXPECT_FALSE(source.output.valid);  // the first step primes
    actest::Physics nose = step(2);
    nose.pitch = quarterTurn;
    game->drive(nose);
    ASSERT_TRUE(source.tick());
    ASSERT_TRUE(source.output.valid);
    EXPECT_NEAR(source.output.attitude.y, -1.0f, 1e-5f);
    EXPECT_NEAR(source.output.attitude.z, 1.0f, 1e-5f);
    ASSERT_TRUE(source.tick());
    EXPECT_FALSE(source.output.valid);  // the game has not stepped

    // The game ends as a crash would: its pages live on through the source's own handles.
    game->game.kill();
    game.reset();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(source.tick());
        EXPECT_FALSE(source.output.valid);
        EXPECT_FALSE(source.output.hold);
    }
    EXPECT_TRUE(source.device->isConnected());
}

TEST(AssettoCorsaSourceDeviceTest, DisconnectAndTheDestructorReleaseThePages) {
    FakeAssettoCorsa game(Source::AssettoCorsa::AssettoCorsaSourceDevice2::pageNames);
    game.mapAll();
    const PageNames& names = Source::AssettoCorsa::AssettoCorsaSourceDevice2::pageNames;
    const auto nameLivesOn = [](const wchar_t* name) {
        Source::GameMapping probe;
        return probe.open(name);
    };
    {
        Reading<Source::AssettoCorsa::AssettoCorsaSourceDevice2> source;
        ASSERT_TRUE(source.device->connect());
        ASSERT_EQ(game.game.unmap(names.physicsPage), "ok");
        EXPECT_TRUE(nameLivesOn(names.physicsPage));  // held by the source
        source.device->disconnect();
        EXPECT_FALSE(source.device->isConnected());
        EXPECT_FALSE(nameLivesOn(names.physicsPage));
        ASSERT_EQ(game.mapPhysics(), "ok");
        ASSERT_TRUE(source.device->connect());
        ASSERT_EQ(game.game.unmap(names.graphicsPage), "ok");
        EXPECT_TRUE(nameLivesOn(names.graphicsPage));
    }
    EXPECT_FALSE(nameLivesOn(names.graphicsPage));
}
