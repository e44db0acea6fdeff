#include "sources/fs2020/FS2020SourceDevice.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/simconnect/SimConnectProtocol.h"
#include "engine/profile/SourceProfile_1.h"
#include "sources/processexplorer/HelperProcess.h"
#include "tests/core/simconnect/FakeSimConnect.h"
#include "tests/core/simconnect/SimConnectMessages.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/BackgroundChild.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

using fakesimconnect::FakeSimConnect;
using Source::SourceOutput;
using Source::FS2020::FS2020SourceDevice;

namespace {

namespace fs = std::filesystem;

// The ids of the running processes named MorvaFS2020Bridge64.exe.
std::vector<unsigned long> bridgeIds() {
    return testsupport::processIdsNamed(L"MorvaFS2020Bridge64.exe");
}

// The stand-in that ignores WM_QUIT.
fs::path deafHelper() {
    return fs::path(testsupport::executableFolder()) / "DeafHelper.exe";
}

// A program started from its full path in its own folder, terminated when the object dies.
class Started : public testsupport::BackgroundChild {
public:
    explicit Started(const fs::path& program)
        : BackgroundChild(program.wstring(), L"", program.parent_path().wstring()) {}
};

// A folder holding the bridge and the fake "SimConnect.dll"; the source starts the bridge
// from there, and the test runs with that folder as its current directory, where the bridge
// writes its log.
class FS2020Source : public ::testing::Test {
protected:
    FS2020Source() {
        const fs::path bin(testsupport::executableFolder());
        fs::copy_file(bin / "MorvaFS2020Bridge64.exe", bridgeFolder() / "MorvaFS2020Bridge64.exe");
        fs::copy_file(fs::path(FakeSimConnect::bridgeLibraryPath()), bridgeFolder() / "SimConnect.dll");
        FS2020SourceDevice::setBridgeExecutablePath((bridgeFolder() / "MorvaFS2020Bridge64.exe").wstring());
        wchar_t current[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, current);
        previousDirectory = current;
        SetCurrentDirectoryW(bridgeFolder().wstring().c_str());
    }
    ~FS2020Source() override {
        source.reset();
        FS2020SourceDevice::setBridgeExecutablePath(L"");
        SetCurrentDirectoryW(previousDirectory.c_str());
    }

    fs::path bridgeFolder() const { return fs::path(folder.path()); }
    // The bridge handles each message as it takes it and serves a command only after that,
    // so the next reply carries every message and state that the fake has handed out. A
    // bridge already waiting for a command takes them after its read times out.
    ::testing::AssertionResult bridgeTookEveryMessage() const { return fake.waitUntilTaken(5000); }
    std::string bridgeLog() const { return testsupport::readWholeFile(folder.file("MorvaFS2020Bridge64.log")); }
    bool hasLine(const std::wstring& line) const {
        return std::find(sink.lines.begin(), sink.lines.end(), line) != sink.lines.end();
    }

    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    FakeSimConnect fake;
    testsupport::TempFolder folder;
    std::wstring previousDirectory;
    Source::Profile::SourceProfile_1 profile;
    testsupport::RecordingSourceLogger sink;
    std::unique_ptr<FS2020SourceDevice> source = std::make_unique<FS2020SourceDevice>(&sink);
    SourceOutput out;
};

}  // namespace

TEST_F(FS2020Source, StartsTheBridgeAndFliesFromItsTelemetry) {
    EXPECT_TRUE(source->init(profile));
    EXPECT_TRUE(bridgeIds().empty());
    ASSERT_TRUE(source->connect()) << log->text();
    EXPECT_TRUE(source->isConnected());
    EXPECT_EQ(sink.lines, std::vector<std::wstring>{L"Flight Simulator 2020 found!"});
    EXPECT_EQ(bridgeIds().size(), 1u);

    // Nothing yet: the zeroed output, invalid.
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);
    fake.setAircraft(simconnecttest::aircraft(0.5f));
    fake.sendStates(1);
    ASSERT_TRUE(bridgeTookEveryMessage());
    ASSERT_TRUE(source->getOutput(out));
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, -std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(out.trajectory.z, 1.0f - std::cos(0.5f), 1e-5f);
    // The next tick repeats it.
    out.trajectory.x = 7.0f;
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, -std::sin(0.5f), 1e-5f);

    // Paused: invalid; then the simulator quits: lost.
    fake.queue(simconnecttest::eventMessage(2));
    ASSERT_TRUE(bridgeTookEveryMessage());
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);
    fake.queue(simconnecttest::quitMessage());
    ASSERT_TRUE(bridgeTookEveryMessage());
    EXPECT_FALSE(source->getOutput(out));
    EXPECT_EQ(sink.lines.back(), L"Flight Simulator 2020 Simulation lost. Waiting for simulation to (re)start.");

    // disconnect leaves the bridge running; destruction ends it.
    source->disconnect();
    EXPECT_FALSE(source->isConnected());
    EXPECT_EQ(bridgeIds().size(), 1u);
    source.reset();
    EXPECT_TRUE(bridgeIds().empty());
    EXPECT_EQ(log->text().find("WARNING"), std::string::npos) << log->text();
}

TEST_F(FS2020Source, WithoutTheSimulatorPassAndLossAlternate) {
    fake.setOpenResult(core::simconnect::resultFail);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(source->connect());
        EXPECT_FALSE(hasLine(L"Flight Simulator 2020 found!"));
        EXPECT_FALSE(source->getOutput(out));
        EXPECT_FALSE(source->isConnected());
    }
    // One bridge served both passes.
    EXPECT_EQ(bridgeIds().size(), 1u);
    fake.setOpenResult(core::simconnect::resultOk);
    ASSERT_TRUE(source->connect());
    EXPECT_TRUE(hasLine(L"Flight Simulator 2020 found!"));
    EXPECT_TRUE(source->getOutput(out));
}

TEST_F(FS2020Source, ABridgeThatDiedIsReplacedAtTheNextConnect) {
    ASSERT_TRUE(source->connect());
    const std::vector<unsigned long> first = bridgeIds();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(testsupport::terminateProcessById(first[0]));

    EXPECT_FALSE(source->getOutput(out));
    EXPECT_TRUE(log->contains("Error writing command: -2") || log->contains("Error reading result: -3")) << log->text();
    EXPECT_FALSE(source->isConnected());
    ASSERT_TRUE(source->connect()) << log->text();
    const std::vector<unsigned long> second = bridgeIds();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second, first);
}

TEST_F(FS2020Source, AnEarlierBridgeAtOurPathIsEndedBeforeTheStartAndOthersAreLeftAlone) {
    Started earlier(bridgeFolder() / "MorvaFS2020Bridge64.exe");
    ASSERT_TRUE(testsupport::waitUntil([] { return bridgeIds().size() == 1; }, 10000));
    testsupport::TempFolder elsewhere;
    const fs::path other = fs::path(elsewhere.path()) / "MorvaFS2020Bridge64.exe";
    fs::copy_file(deafHelper(), other);
    Started stranger(other);
    ASSERT_TRUE(stranger.isRunning());

    ASSERT_TRUE(source->connect()) << log->text();
    EXPECT_FALSE(earlier.isRunning());
    EXPECT_TRUE(stranger.isRunning());
    source.reset();
    EXPECT_TRUE(stranger.isRunning());
}

TEST_F(FS2020Source, ABridgeThatIgnoresWmQuitIsTerminatedWithinTheBound) {
    const fs::path deaf = bridgeFolder() / "MorvaFS2020Bridge64.exe";
    fs::remove(deaf);
    fs::copy_file(deafHelper(), deaf);
    Started stand(deaf);
    ASSERT_TRUE(testsupport::waitForNamedMutex(L"MorvaDeafHelperReady"));
    const auto start = std::chrono::steady_clock::now();
    source.reset();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(stand.isRunning());
    // It was asked first, and given the time to end.
    EXPECT_GE(waited, std::chrono::milliseconds(Source::HelperProcess::endMs - 500));
    EXPECT_LT(waited, std::chrono::milliseconds(2 * Source::HelperProcess::endMs + 2000));
}

TEST_F(FS2020Source, TheBridgeIsStartedByItsFullPathOnly) {
    // A bridge in the current directory is not ours: with our path empty of one, nothing starts.
    const fs::path missing = bridgeFolder() / "missing";
    fs::create_directories(missing);
    fs::copy_file(fs::path(FakeSimConnect::libraryPath()), missing / "SimConnect.dll");
    FS2020SourceDevice::setBridgeExecutablePath((missing / "MorvaFS2020Bridge64.exe").wstring());
    EXPECT_FALSE(source->connect());
    EXPECT_FALSE(source->connect());
    EXPECT_TRUE(bridgeIds().empty());
    int reported = 0;
    for (const std::string& line : log->lines()) {
        const auto at = line.find("impossible to start MorvaFS2020Bridge64 ");
        if (at != std::string::npos) {
            ++reported;
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[at + 40]))) << line;
        }
    }
    EXPECT_EQ(reported, 2) << log->text();

    // A program that ends at once in place of the bridge.
    const fs::path quick = bridgeFolder() / "quick" / "MorvaFS2020Bridge64.exe";
    fs::create_directories(quick.parent_path());
    fs::copy_file(fs::path(testsupport::executableFolder()) / "ChannelPeer.exe", quick);
    fs::copy_file(fs::path(FakeSimConnect::libraryPath()), quick.parent_path() / "SimConnect.dll");
    FS2020SourceDevice::setBridgeExecutablePath(quick.wstring());
    EXPECT_FALSE(source->connect());
    EXPECT_EQ(log->lines().back().find("impossible to start MorvaFS2020Bridge64 ") != std::string::npos, true)
        << log->text();
}

TEST_F(FS2020Source, AChannelThatCannotOpenIsReported) {
    core::memory::SyncSharedMemoryReader squatter;
    ASSERT_TRUE(squatter.openMemory(L"FS2020Bridge642"));
    EXPECT_FALSE(source->connect());
    EXPECT_TRUE(log->contains("Failed to init Reader")) << log->text();
    EXPECT_TRUE(log->contains("impossible to connect to MorvaFS2020Bridge64")) << log->text();
    EXPECT_FALSE(source->isConnected());
}

TEST_F(FS2020Source, WithoutSimConnectBesideTheBridgeTheUserIsToldOnceWhereItBelongs) {
    fs::remove(bridgeFolder() / "SimConnect.dll");
    EXPECT_FALSE(source->connect());
    EXPECT_FALSE(source->connect());
    EXPECT_FALSE(source->isConnected());
    // A bridge without it could only ever say that the simulator is not there.
    EXPECT_TRUE(bridgeIds().empty());
    std::wstring folder = FS2020SourceDevice::getBridgeExecutablePath();
    folder.erase(folder.find_last_of(L'\\') + 1);
    EXPECT_EQ(sink.lines,
              std::vector<std::wstring>{L"Flight Simulator 2020 SimConnect DLL not found. Copy SimConnect.dll "
                                        L"of the Flight Simulator 2020 SDK into " +
                                        folder});

    // Copied during the run: the next connect starts the bridge.
    fs::copy_file(fs::path(FakeSimConnect::libraryPath()), bridgeFolder() / "SimConnect.dll");
    ASSERT_TRUE(source->connect()) << log->text();
    EXPECT_EQ(bridgeIds().size(), 1u);
}

TEST_F(FS2020Source, ABridgeFromAnotherFolderHoldingTheChannelIsNamedOnceAndLeftRunning) {
    testsupport::TempFolder elsewhere;
    const fs::path other = fs::path(elsewhere.path()) / "MorvaFS2020Bridge64.exe";
    fs::copy_file(bridgeFolder() / "MorvaFS2020Bridge64.exe", other);
    Started orphan(other);
    ASSERT_TRUE(testsupport::waitForOpenEnd(L"FS2020Bridge642WM"));

    EXPECT_FALSE(source->connect());
    EXPECT_FALSE(source->connect());
    EXPECT_TRUE(log->contains("impossible to start MorvaFS2020Bridge64 ")) << log->text();
    EXPECT_TRUE(orphan.isRunning());
    ASSERT_EQ(sink.lines.size(), 1u);
    const std::wstring expected =
        L"Flight Simulator 2020 Error: MorvaFS2020Bridge64 cannot start while another copy "
        L"of it runs: " +
        other.wstring() + L". End that program.";
    EXPECT_EQ(_wcsicmp(sink.lines[0].c_str(), expected.c_str()), 0)
        << std::string(sink.lines[0].begin(), sink.lines[0].end());
}
