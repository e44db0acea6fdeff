#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "sources/processexplorer/ProcessExplorer.h"
#include "sources/processexplorer/RemoteProcessExplorer64Client.h"
#include "tests/helpers/explorer64/FakeGameProcess.h"
#include "tests/support/BackgroundChild.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace PE = Source::ProcessExplorer;
using testsupport::BackgroundChild;

namespace {

// The ids of the running processes named MorvaExplorer64.exe.
std::vector<unsigned long> helperIds() {
    return testsupport::processIdsNamed(L"MorvaExplorer64.exe");
}

void killProcess(unsigned long id) {
    ASSERT_TRUE(testsupport::terminateProcessById(id));
}

std::vector<float> readFloats(int count, unsigned levels, const wchar_t* module, std::int64_t o0, std::int64_t o1 = 0,
                              std::int64_t o2 = 0, std::int64_t o3 = 0) {
    std::vector<float> values(count, -1000.0f);
    if (!PE::ReadMultipleLevelMemory(values.data(), count * 4, levels, module, o0, o1, o2, o3)) {
        return {};
    }
    return values;
}

class ProcessExplorerCleanup : public ::testing::Test {
protected:
    void TearDown() override {
        PE::DisconnectProcess();
        PE::setHelperExecutablePath(L"");
        PE::KillMorvaExplorer64IfExists();
        remoteProcessExplorer64Client.close();
        PE::setPathChoice(PE::PathChoice::Automatic);
    }
    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
};

struct PathCase {
    PE::PathChoice choice;
    testsupport::FakeGameWidth game;
    bool viaHelper;
};

// Both paths. Directly: a game of this build's width, found automatically. Through the
// helper: the 32-bit build finds it automatically for a 64-bit game; the 64-bit build, which
// reads its own width directly, is told to.
class ProcessExplorerPaths : public ProcessExplorerCleanup, public ::testing::WithParamInterface<PathCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.ready()) << game.failure();
        PE::setPathChoice(GetParam().choice);
    }
    bool viaHelper() const { return GetParam().viaHelper; }
    testsupport::FakeGameProcess game{GetParam().game};
};

}  // namespace

TEST_P(ProcessExplorerPaths, ConnectsReadsChainsAndDisconnects) {
    PE::ProcessInfo info;
    ASSERT_TRUE(PE::ConnectProcess(L"FAKEGAME.exe", info)) << log->text();
    EXPECT_EQ(info.is64, viaHelper());
    EXPECT_EQ(info.fileVersionMS, 0x00010002u);
    EXPECT_EQ(info.fileVersionLS, 0x00030004u);
    EXPECT_EQ(helperIds().empty(), !viaHelper());

    EXPECT_EQ(readFloats(1, 0, L"", game.at("gameValues")), std::vector<float>{1.5f});
    EXPECT_EQ(readFloats(1, 0, nullptr, game.at("gameValues") + 12), std::vector<float>{100.0f});
    const std::vector<float> pair = {-2.25f, 3.125f};
    EXPECT_EQ(readFloats(2, 1, L"", game.at("chain5"), 4), pair);
    EXPECT_EQ(readFloats(2, 2, L"", game.at("chain4"), 8, 4), pair);
    EXPECT_EQ(readFloats(2, 3, L"", game.at("chain3"), 8, 8, 4), pair);
    EXPECT_EQ(readFloats(2, 1, L"FakeEngine.dll", game.at("engineNode"), 0), (std::vector<float>{42.0f, -7.5f}));

    EXPECT_TRUE(readFloats(1, 1, L"fakeengine.dll", game.at("engineNode"), 0).empty());
    EXPECT_TRUE(readFloats(1, 0, L"Missing.dll", 0).empty());
    EXPECT_TRUE(readFloats(1, 2, L"", game.at("broken"), 8, 0).empty());
    EXPECT_TRUE(readFloats(1, 1, L"", game.at("wild"), 0).empty());
    EXPECT_TRUE(readFloats(1, 2, L"", game.at("wild"), 0, 0).empty());
    EXPECT_TRUE(PE::IsProcessRunning(L"fakegame.EXE"));
    EXPECT_FALSE(PE::IsProcessRunning(L"NoSuchGame.exe"));

    EXPECT_TRUE(PE::DisconnectProcess());
    EXPECT_TRUE(readFloats(1, 0, L"", game.at("gameValues")).empty());
    EXPECT_FALSE(PE::ConnectProcess(L"NoSuchGame.exe", info));
    EXPECT_EQ(log->text().find("Error"), std::string::npos) << log->text();
}

// The helper's replies cannot tell an ended game from memory that cannot be read; both paths
// still tell it.
TEST_P(ProcessExplorerPaths, AnEndedTargetIsToldApartFromUnreadableMemory) {
    PE::ProcessInfo info;
    ASSERT_TRUE(PE::ConnectProcess(L"FakeGame.exe", info)) << log->text();
    EXPECT_TRUE(readFloats(1, 1, L"", game.at("wild"), 0).empty());
    EXPECT_FALSE(PE::HasTargetExited());
    game.child().kill();
    EXPECT_TRUE(readFloats(1, 0, L"", game.at("gameValues")).empty());
    EXPECT_TRUE(PE::HasTargetExited());
    PE::DisconnectProcess();
    EXPECT_FALSE(PE::HasTargetExited());
}

INSTANTIATE_TEST_SUITE_P(
    BothPaths, ProcessExplorerPaths,
    ::testing::Values(PathCase{PE::PathChoice::Automatic, testsupport::FakeGameWidth::Native, false},
                      PathCase{sizeof(void*) == 4 ? PE::PathChoice::Automatic : PE::PathChoice::Helper,
                               testsupport::FakeGameWidth::SixtyFour, true}),
    [](const auto& info) { return info.param.viaHelper ? "Helper" : "Direct"; });

TEST_F(ProcessExplorerCleanup, ReconnectingDirectlyReleasesTheEarlierHandle) {
    testsupport::FakeGameProcess game;
    ASSERT_TRUE(game.ready()) << game.failure();
    PE::ProcessInfo info;
    ASSERT_TRUE(PE::ConnectProcess(L"FakeGame.exe", info));
    const int before = testsupport::handleCount(GetCurrentProcessId());
    ASSERT_GT(before, 0);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(PE::ConnectProcess(L"FakeGame.exe", info));
    }
    EXPECT_LT(testsupport::handleCount(GetCurrentProcessId()), before + 5);
}

TEST_F(ProcessExplorerCleanup, HelperIsReusedAcrossConnectsAndRestartedWhenItDied) {
    testsupport::FakeGameProcess game{testsupport::FakeGameWidth::SixtyFour};
    ASSERT_TRUE(game.ready()) << game.failure();
    PE::setPathChoice(PE::PathChoice::Helper);
    PE::ProcessInfo info;
    ASSERT_TRUE(PE::ConnectProcess(L"FakeGame.exe", info));
    const std::vector<unsigned long> first = helperIds();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(PE::DisconnectProcess());
    ASSERT_TRUE(PE::ConnectProcess(L"FakeGame.exe", info));
    EXPECT_EQ(helperIds(), first);

    killProcess(first[0]);
    EXPECT_TRUE(readFloats(1, 0, L"", game.at("gameValues")).empty());
    EXPECT_TRUE(log->contains("Error writing command: -2") || log->contains("Error reading result: -3")) << log->text();
    EXPECT_FALSE(remoteProcessExplorer64Client.isOpen());

    ASSERT_TRUE(PE::ConnectProcess(L"FakeGame.exe", info)) << log->text();
    const std::vector<unsigned long> second = helperIds();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second, first);
    EXPECT_EQ(readFloats(1, 0, L"", game.at("gameValues")), std::vector<float>{1.5f});
}

TEST_F(ProcessExplorerCleanup, HelperThatCannotStartIsReportedAndTriedAgain) {
    testsupport::FakeGameProcess game{testsupport::FakeGameWidth::SixtyFour};
    ASSERT_TRUE(game.ready()) << game.failure();
    PE::setPathChoice(PE::PathChoice::Helper);
    PE::ProcessInfo info;

    PE::setHelperExecutablePath(testsupport::executableFolder() + L"NoSuchFolder\\MorvaExplorer64.exe");
    EXPECT_FALSE(PE::ConnectProcess(L"FakeGame.exe", info));
    EXPECT_FALSE(PE::ConnectProcess(L"FakeGame.exe", info));
    const std::vector<std::string> lines = log->lines();
    int reported = 0;
    for (const std::string& line : lines) {
        if (line.find("impossible to start MorvaExplorer64 ") != std::string::npos) {
            ++reported;
            // The system's error code follows.
            const auto at = line.find("MorvaExplorer64 ") + 16;
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[at]))) << line;
        }
    }
    EXPECT_EQ(reported, 2) << log->text();

    // A program that ends at once in place of the helper.
    PE::setHelperExecutablePath(testsupport::executableFolder() + L"ChannelPeer.exe");
    EXPECT_FALSE(PE::ConnectProcess(L"FakeGame.exe", info));
    EXPECT_EQ(log->lines().size(), lines.size() + 1);
    EXPECT_TRUE(log->lines().back().find("impossible to start MorvaExplorer64 ") != std::string::npos) << log->text();
}

TEST_F(ProcessExplorerCleanup, ChannelThatCannotOpenIsReported) {
    testsupport::FakeGameProcess game{testsupport::FakeGameWidth::SixtyFour};
    ASSERT_TRUE(game.ready()) << game.failure();
    PE::setPathChoice(PE::PathChoice::Helper);
    // Someone else already reads the replies.
    core::memory::SyncSharedMemoryReader squatter;
    ASSERT_TRUE(squatter.openMemory(L"Morva642"));
    PE::ProcessInfo info;
    EXPECT_FALSE(PE::ConnectProcess(L"FakeGame.exe", info));
    EXPECT_TRUE(log->contains("Failed to init Reader")) << log->text();
    EXPECT_TRUE(log->contains("impossible to connect to MorvaExplorer64")) << log->text();
}

TEST_F(ProcessExplorerCleanup, OnlyTheHelperBesideTheProgramIsEnded) {
    // Our helper, which serves its message loop: ended by WM_QUIT with exit code 0.
    BackgroundChild ours(L"MorvaExplorer64.exe", L"MorvaKillTest", testsupport::executableFolder());
    ASSERT_TRUE(testsupport::waitForNamedMutex(L"MorvaKillTest2WM"));
    // WM_QUIT waits in its thread's queue once the queue exists.
    ASSERT_TRUE(testsupport::waitUntil([&] { return PostThreadMessageW(ours.threadId(), WM_NULL, 0, 0) != 0; }, 10000));
    // A program of the same name elsewhere is not ours.
    testsupport::TempFolder elsewhere;
    const std::filesystem::path copy = std::filesystem::path(elsewhere.path()) / "MorvaExplorer64.exe";
    std::filesystem::copy_file(std::filesystem::path(testsupport::executableFolder()) / "ChannelPeer.exe", copy);
    BackgroundChild stranger(copy.wstring(), L"hold-reader MorvaKillTestStranger");
    ASSERT_TRUE(stranger.started());
    // The stranger is up once its reader holds the channel's mutex.
    ASSERT_TRUE(testsupport::waitForNamedMutex(L"MorvaKillTestStrangerRM"));

    PE::KillMorvaExplorer64IfExists();
    EXPECT_EQ(ours.wait(0), 0);
    EXPECT_TRUE(stranger.isRunning());

    // A copy at our path that has no message loop is terminated.
    PE::setHelperExecutablePath(copy.wstring());
    PE::KillMorvaExplorer64IfExists();
    EXPECT_EQ(stranger.wait(0), 0);
}
