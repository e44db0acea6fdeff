#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sources/guzzlers/GuzzlersCarBlocks.h"
#include "sources/guzzlers/GuzzlersSourceDevice.h"
#include "sources/nolimits/NoLimits1Blocks.h"
#include "sources/nolimits/NoLimitsRequestCounter.h"
#include "sources/nolimits/NoLimitsSourceDevice.h"
#include "sources/nolimits/NoLimitsTelemetryConnection.h"
#include "sources/processexplorer/ProcessExplorer.h"
#include "sources/processexplorer/RemoteProcessExplorer64Client.h"
#include "tests/helpers/explorer64/FakeGameProcess.h"
#include "tests/helpers/explorer64/FakeMemoryGameProcess.h"
#include "tests/sources/memorygames/SourceTestSupport.h"
#include "tests/sources/nolimits/NoLimitsReply.h"
#include "tests/sources/nolimits/NoLimitsTelemetryServer.h"
#include "tests/support/BackgroundChild.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace PE = Source::ProcessExplorer;
using Source::NoLimits::NoLimitsRequestCounter;
using Source::NoLimits::NoLimitsSourceDevice;
using testsupport::FakeGameVersions;
using testsupport::FakeMemoryGameProcess;

namespace {

constexpr std::uint32_t imageBase = FakeMemoryGameProcess::imageBase;
const std::wstring noLimitsVersionError =
    L"NoLimits Rollercoaster Error: Unsupported version of NoLimits found. Supported version 1.8.0.2, 2.2.0.0 and more";
const std::wstring guzzlersVersionError =
    L"Gas Guzzlers Error: Unsupported version of Gas Guzzlers found. Supported version is 1.8.0.0 32 bits";

class ProcessExplorerSourcesTest : public ::testing::Test, public memorytest::SourceFixture {
protected:
    void SetUp() override { NoLimitsRequestCounter::reset(); }
    void TearDown() override {
        resetProcessAccess();
        NoLimitsRequestCounter::reset();
    }
    // No target, no helper, no channel, the automatic path.
    static void resetProcessAccess() {
        PE::DisconnectProcess();
        PE::KillMorvaExplorer64IfExists();
        remoteProcessExplorer64Client.close();
        PE::setPathChoice(PE::PathChoice::Automatic);
    }
};

// The car's matrix of Gas Guzzlers: Engine.dll + 0x3B61F0 -> +0x274 -> +0x288 -> +0x17C.
std::uint32_t placeGuzzlersMatrix(FakeMemoryGameProcess& game) {
    using B = Source::Guzzlers::GuzzlersCarBlocks;
    std::uint32_t at = game.engineBase() + static_cast<std::uint32_t>(B::startOffset);
    for (std::int64_t offset : B::levelOffsets) {
        const std::uint32_t next = game.allocate(0x400);
        if (!game.put(at, next)) {
            return 0;
        }
        at = next + static_cast<std::uint32_t>(offset);
    }
    return at;
}

// A ride along x at 10 m/s, one reply per 0.01 s.
std::vector<std::uint8_t> ride(int n) {
    nolimitstest::Telemetry t;
    t.speed = 10.0f;
    t.position[0] = 0.1f * n;
    return nolimitstest::reply(t, static_cast<std::uint32_t>(n));
}

}  // namespace

TEST_F(ProcessExplorerSourcesTest, GuzzlersWaitsFiveSecondsAndStaysValidAtLongUptimes) {
    FakeMemoryGameProcess game(L"GasGuzzlers.exe");
    ASSERT_TRUE(game.ready());
    const std::uint32_t matrix = placeGuzzlersMatrix(game);
    ASSERT_NE(matrix, 0u);
    // 2^18 s of uptime, where a float time would step by 31 ms.
    clock.advanceSeconds(262144.0);
    Source::Guzzlers::GuzzlersSourceDevice guzzlers(&log);
    ASSERT_TRUE(guzzlers.init(profile));
    EXPECT_EQ(lastLine(), L"Gas Guzzlers Waiting for simulation to start.");
    EXPECT_FALSE(guzzlers.connect());
    clock.advanceSeconds(4.99);
    EXPECT_FALSE(guzzlers.connect());
    clock.advanceSeconds(0.01);
    ASSERT_TRUE(guzzlers.connect());
    EXPECT_EQ(lastLine(), L"Gas Guzzlers found.");

    for (int tick = 0; tick < 100; ++tick) {
        const float x = 0.2f * tick;
        ASSERT_TRUE(game.putFloats(matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1}));
        ASSERT_TRUE(guzzlers.getOutput(output));
        EXPECT_EQ(output.valid, tick > 0) << tick;
        clock.advanceSeconds(0.01);
    }
    game.end();
    EXPECT_FALSE(guzzlers.getOutput(output));
    EXPECT_EQ(lastLine(), L"Gas Guzzlers lost. Waiting for simulation to (re)start");
}

TEST_F(ProcessExplorerSourcesTest, GuzzlersAndNoLimitsOneRefuseOtherVersionsAndSixtyFourBitGames) {
    struct Case {
        std::wstring executable;
        FakeGameVersions versions;
        PE::PathChoice path;
        const std::wstring& message;
    };
    const Case cases[] = {
        {L"GasGuzzlers.exe", FakeGameVersions::Unsupported, PE::PathChoice::Automatic, guzzlersVersionError},
        {L"GasGuzzlers.exe", FakeGameVersions::Supported, PE::PathChoice::Helper, guzzlersVersionError},
        {L"NoLimitsSimulator.exe", FakeGameVersions::Unsupported, PE::PathChoice::Automatic, noLimitsVersionError},
        {L"NoLimitsSimulator.exe", FakeGameVersions::Supported, PE::PathChoice::Helper, noLimitsVersionError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.executable.begin(), c.executable.end()) +
                     (c.path == PE::PathChoice::Helper ? " through the helper" : " read directly"));
        FakeMemoryGameProcess game(c.executable, c.versions,
                                   c.path == PE::PathChoice::Helper ? testsupport::FakeGameWidth::SixtyFour
                                                                    : testsupport::FakeGameWidth::Native);
        ASSERT_TRUE(game.ready());
        // A source's destructor ends the helper; the next connect then starts another.
        resetProcessAccess();
        PE::setPathChoice(c.path);
        log.lines.clear();
        std::unique_ptr<Source::SourceDevice> source;
        if (c.executable == L"GasGuzzlers.exe") {
            source = std::make_unique<Source::Guzzlers::GuzzlersSourceDevice>(&log);
        } else {
            source = std::make_unique<NoLimitsSourceDevice>(&log);
        }
        EXPECT_EQ(connectWithin(*source, 6), -1);
        EXPECT_FALSE(source->isConnected());
        EXPECT_EQ(count(c.message), 7) << programLog->text();
        EXPECT_EQ(log.lines.size(), 7u);
    }
}

TEST_F(ProcessExplorerSourcesTest, SourcesDestroyedWhileTheGameSettlesReleaseIt) {
    for (const wchar_t* executable : {L"GasGuzzlers.exe", L"NoLimitsSimulator.exe"}) {
        FakeMemoryGameProcess game(executable);
        ASSERT_TRUE(game.ready());
        const int before = testsupport::handleCount(GetCurrentProcessId());
        {
            std::unique_ptr<Source::SourceDevice> source;
            if (std::wstring(executable) == L"GasGuzzlers.exe") {
                source = std::make_unique<Source::Guzzlers::GuzzlersSourceDevice>(&log);
            } else {
                source = std::make_unique<NoLimitsSourceDevice>(&log);
            }
            EXPECT_FALSE(source->connect());
            EXPECT_GT(testsupport::handleCount(GetCurrentProcessId()), before);
        }
        EXPECT_EQ(testsupport::handleCount(GetCurrentProcessId()), before);
    }
}

TEST_F(ProcessExplorerSourcesTest, AGameThatEndsWhileItSettlesIsLostNotFound) {
    const std::pair<const wchar_t*, std::wstring> games[] = {{L"GasGuzzlers.exe", L"Gas Guzzlers"},
                                                             {L"NoLimitsSimulator.exe", L"NoLimits Rollercoaster"}};
    for (const auto& [executable, name] : games) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        log.lines.clear();
        std::unique_ptr<Source::SourceDevice> source;
        if (std::wstring(executable) == L"GasGuzzlers.exe") {
            source = std::make_unique<Source::Guzzlers::GuzzlersSourceDevice>(&log);
        } else {
            source = std::make_unique<NoLimitsSourceDevice>(&log);
        }
        {
            FakeMemoryGameProcess game(executable);
            ASSERT_TRUE(game.ready());
            EXPECT_FALSE(source->connect());  // found now
        }
        clock.advanceSeconds(5.0);
        EXPECT_FALSE(source->connect());
        EXPECT_FALSE(source->isConnected());
        EXPECT_EQ(log.lines, std::vector<std::wstring>{name + L" lost. Waiting for simulation to (re)start"});
    }
}

// A helper left by a run of another install holds the channel, so ours ends at once: the user
// is told which program that is, once, and it is left running.
TEST_F(ProcessExplorerSourcesTest, AHelperFromAnotherFolderHoldingTheChannelIsNamedOnce) {
    FakeMemoryGameProcess game(L"GasGuzzlers.exe");
    ASSERT_TRUE(game.ready());
    testsupport::TempFolder elsewhere;
    const std::filesystem::path other = std::filesystem::path(elsewhere.path()) / "MorvaExplorer64.exe";
    std::filesystem::copy_file(std::filesystem::path(testsupport::executableFolder()) / "MorvaExplorer64.exe", other);
    testsupport::BackgroundChild orphan(other.wstring(), RemoteProcessExplorer64Client::channelBase,
                                        other.parent_path().wstring());
    ASSERT_TRUE(testsupport::waitForNamedMutex(L"Morva642WM"));
    PE::setPathChoice(PE::PathChoice::Helper);

    Source::Guzzlers::GuzzlersSourceDevice guzzlers(&log);
    EXPECT_FALSE(guzzlers.connect());
    EXPECT_FALSE(guzzlers.connect());
    EXPECT_TRUE(programLog->contains("impossible to start MorvaExplorer64 ")) << programLog->text();
    EXPECT_TRUE(orphan.isRunning());
    ASSERT_EQ(log.lines.size(), 1u);
    const std::wstring expected = L"Gas Guzzlers Error: MorvaExplorer64 cannot start while another copy of it runs: " +
                                  other.wstring() + L". End that program.";
    EXPECT_EQ(_wcsicmp(log.lines[0].c_str(), expected.c_str()), 0)
        << std::string(log.lines[0].begin(), log.lines[0].end());
}

TEST_F(ProcessExplorerSourcesTest, NoLimitsOneIsReadFromThreeBlocks) {
    FakeMemoryGameProcess game(L"NoLimitsSimulator.exe");
    ASSERT_TRUE(game.ready());
    NoLimitsSourceDevice noLimits(&log);
    ASSERT_TRUE(noLimits.init(profile));
    ASSERT_EQ(connectWithin(noLimits, 3), 2);
    EXPECT_EQ(noLimits.mode(), NoLimitsSourceDevice::Mode::NoLimits1);
    EXPECT_EQ(lastLine(), L"NoLimits Rollercoaster found.");
    using B = Source::NoLimits::NoLimits1Blocks;
    for (int tick = 0; tick < 2; ++tick) {
        ASSERT_TRUE(game.putFloats(imageBase + B::speedOffset, {-10.0f}));
        ASSERT_TRUE(game.putFloats(imageBase + B::gForceOffset, {1, 0, 0}));
        ASSERT_TRUE(
            game.putFloats(imageBase + B::poseOffset, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1f * tick, 0, 0, 1}));
        ASSERT_TRUE(noLimits.getOutput(output));
    }
    ASSERT_TRUE(output.valid);
    // A level ride with G (1, 0, 0) feels nothing.
    EXPECT_NEAR(output.trajectory.lengthSquared(), 0.0f, 1e-10f);
    EXPECT_NEAR(output.attitude.lengthSquared(), 0.0f, 1e-10f);
    game.end();
    EXPECT_FALSE(noLimits.getOutput(output));
    EXPECT_EQ(lastLine(), L"NoLimits Rollercoaster lost. Waiting for simulation to (re)start");
}

class NoLimitsTwoTest : public ProcessExplorerSourcesTest {
protected:
    void SetUp() override {
        ProcessExplorerSourcesTest::SetUp();
        ASSERT_TRUE(game.ready());
    }
    // Connects to a server at port, through the profile, calling connect again while the
    // connect it started runs, as the dispatcher's reconnect passes do.
    bool connectTo(std::uint16_t port) {
        profile.address[0] = 127;
        profile.address[1] = 0;
        profile.address[2] = 0;
        profile.address[3] = 1;
        profile.port = port;
        if (!source.init(profile)) {
            return false;
        }
        bool connected = false;
        testsupport::waitUntil(
            [&] {
                connected = source.connect();
                return connected || lastLine() != L"NoLimits Rollercoaster found.";
            },
            5000);
        return connected;
    }

    FakeMemoryGameProcess game{L"nolimits2app.exe"};
    NoLimitsSourceDevice source{&log};
};

TEST_F(NoLimitsTwoTest, AskOnlyEveryTenthCallWhileNoReplyComes) {
    nolimitstest::NoLimitsTelemetryServer server([](int) { return std::vector<std::uint8_t>(); });
    ASSERT_TRUE(connectTo(server.port()));
    EXPECT_EQ(source.mode(), NoLimitsSourceDevice::Mode::NoLimits2);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(count(L"NoLimits Rollercoaster found."), 1);
    EXPECT_EQ(lastLine(), L"NoLimits Rollercoaster Socket initialized. Waiting for data.");
    for (int call = 1; call <= 39; ++call) {
        ASSERT_TRUE(source.getOutput(output));
        EXPECT_FALSE(output.valid);
    }
    // Requests went out on calls 10, 20 and 30; the 40th call sends the fourth.
    ASSERT_TRUE(server.waitForRequests(3, 5000));
    EXPECT_EQ(server.requests(), 3);
    ASSERT_TRUE(source.getOutput(output));
    ASSERT_TRUE(server.waitForRequests(4, 5000));
    EXPECT_TRUE(server.requestsExact());
}

TEST_F(NoLimitsTwoTest, OnlyWholeFramedRepliesAreSamples) {
    nolimitstest::NoLimitsTelemetryServer server([](int n) {
        if (n == 0) {
            // Two replies in one receive.
            std::vector<std::uint8_t> two = ride(0);
            const std::vector<std::uint8_t> second = ride(1);
            two.insert(two.end(), second.begin(), second.end());
            return two;
        }
        if (n == 1) {
            std::vector<std::uint8_t> misframed = ride(1);
            misframed[2] = 7;  // not a telemetry message
            return misframed;
        }
        return ride(n);
    });
    ASSERT_TRUE(connectTo(server.port()));
    // Reply 2 only primes; reply 3, asked for at once, is the first valid sample.
    int requestsAtFirstValid = 0;
    bool connected = true;
    testsupport::waitUntil(
        [&] {
            connected = source.getOutput(output);
            if (connected && output.valid) {
                requestsAtFirstValid = server.requests();
            }
            return !connected || requestsAtFirstValid != 0;
        },
        10000);
    ASSERT_TRUE(connected);
    EXPECT_GE(requestsAtFirstValid, 4);
    EXPECT_TRUE(server.requestsExact());
}

TEST_F(NoLimitsTwoTest, AnUnansweredConnectHoldsNoPassAndIsReportedAtItsDeadline) {
    testsupport::FakeClock clock;
    nolimitstest::SilentTelemetryServer server;
    ASSERT_TRUE(server.ready());
    profile.address[0] = 127;
    profile.address[1] = 0;
    profile.address[2] = 0;
    profile.address[3] = 1;
    profile.port = server.port();
    ASSERT_TRUE(source.init(profile));
    // Each pass only checks the connect it started and returns at once (the 32-bit test
    // run's processor emulation is several times slower).
    const DWORD passBoundMs = std::getenv("MORVA_CPU_EMULATION") != nullptr ? 1000 : 100;
    for (const double seconds : {0.0, 1.0, 8.9}) {
        clock.advanceSeconds(seconds);
        const DWORD start = GetTickCount();
        EXPECT_FALSE(source.connect());
        EXPECT_LT(GetTickCount() - start, passBoundMs);
        EXPECT_EQ(lastLine(), L"NoLimits Rollercoaster found.");
    }
    clock.advanceSeconds(0.1);
    EXPECT_FALSE(source.connect());
    EXPECT_EQ(lastLine(), L"NoLimits Rollercoaster Socket initialization failed. No answer from 127.0.0.1:" +
                              std::to_wstring(server.port()) +
                              L" within 10 s. Please check the address and port of the source profile.");
    EXPECT_EQ(count(L"NoLimits Rollercoaster found."), 1);
    EXPECT_FALSE(source.isConnected());
    // The next pass starts again.
    EXPECT_FALSE(source.connect());
    EXPECT_EQ(count(L"NoLimits Rollercoaster found."), 2);
}

TEST_F(NoLimitsTwoTest, ARefusedConnectAsksForTheTelemetryOption) {
    std::uint16_t port = 0;
    {
        nolimitstest::NoLimitsTelemetryServer gone([](int) { return std::vector<std::uint8_t>(); });
        port = gone.port();
    }
    EXPECT_FALSE(connectTo(port));
    EXPECT_EQ(lastLine(),
              L"NoLimits Rollercoaster Socket initialization failed. NoLimits Rollercoaster Please check you "
              L"are using the --telemetry command line option. ");
    EXPECT_FALSE(source.isConnected());
}

TEST_F(NoLimitsTwoTest, AClosedConnectionIsLostWhenARequestCannotBeSent) {
    nolimitstest::NoLimitsTelemetryServer server([](int n) { return ride(n); });
    ASSERT_TRUE(connectTo(server.port()));
    server.disconnect();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !source.getOutput(output); }, 10000));
    EXPECT_EQ(lastLine(), L"NoLimits Rollercoaster lost. Waiting for simulation to (re)start");
    source.disconnect();
    EXPECT_EQ(source.mode(), NoLimitsSourceDevice::Mode::None);
}
