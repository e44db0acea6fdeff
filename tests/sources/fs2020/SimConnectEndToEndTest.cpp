// The whole road of SimConnect telemetry: the fake simulator behind the fake SimConnect,
// loaded into this process for Flight Simulator X and into the bridge for Flight Simulator
// 2020; the source that the factory makes for the shipped profile, the dispatcher and the
// emulated seat.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sources/fs2020/FS2020SourceDevice.h"
#include "sources/fsx/FSXSourceDevice.h"
#include "tests/core/simconnect/FakeSimConnect.h"
#include "tests/core/simconnect/SimConnectMessages.h"
#include "tests/engine/dispatcher/ShippedProfileRun.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

namespace fs = std::filesystem;

// The aircraft banks left (a positive bank), then right, at 200 feet per second, and the
// seat's lateral force follows: pressed to the low wing's side.
class BankedTurn : public ::testing::Test {
protected:
    BankedTurn() {
        fake.setAircraft(simconnecttest::aircraft(0.5f, 200.0));
        fake.setStatePeriod(20000);
    }

    void fly(const std::wstring& profileFile, int sourceId, const std::wstring& foundLine) {
        ASSERT_TRUE(fake.ready());
        ASSERT_TRUE(run.start(profileFile, sourceId)) << run.why;
        ASSERT_TRUE(run.waitForSourceLine(foundLine)) << log->text();
        left = settle([](float force) { return force < -0.05f; });
        fake.setAircraft(simconnecttest::aircraft(-0.5f, 200.0));
        right = settle([](float force) { return force > 0.05f; });
        ASSERT_TRUE(run.finish());
    }

    // Waits, at most 20 s, until the last lateral force sent meets the test.
    template <typename Test>
    bool settle(Test test) {
        float last = 0.0f;
        return testsupport::waitUntil(
            [&] {
                const std::vector<float> forces = run.takeLateralForces();
                if (!forces.empty()) {
                    last = forces.back();
                }
                return test(last);
            },
            20000);
    }

    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    fakesimconnect::FakeSimConnect fake;
    // Outlives the run, whose source ends the bridge started from here when it goes.
    testsupport::TempFolder bridgeFolder;
    struct PathsRestored {
        ~PathsRestored() {
            Source::FSX::FSXSourceDevice::setLibraryPath(L"");
            Source::FS2020::FS2020SourceDevice::setBridgeExecutablePath(L"");
        }
    } pathsRestored;
    testsupport::ShippedProfileRun run;
    bool left = false;
    bool right = false;
};

}  // namespace

TEST_F(BankedTurn, FlightSimulatorXInProcess) {
    Source::FSX::FSXSourceDevice::setLibraryPath(fakesimconnect::FakeSimConnect::libraryPath());
    fly(L"Flight Simulator X Prepar3D.spr", 6, L"Flight Simulator X Prepar3D Simulation found. Listening.");
    EXPECT_TRUE(left) << log->text();
    EXPECT_TRUE(right) << log->text();
}

TEST_F(BankedTurn, FlightSimulator2020ThroughTheBridge) {
    // The bridge beside the fake library, started from there; the folder is the current
    // directory, where the bridge writes its log.
    const fs::path folder(bridgeFolder.path());
    fs::copy_file(fs::path(testsupport::executableFolder()) / "MorvaFS2020Bridge64.exe",
                  folder / "MorvaFS2020Bridge64.exe");
    fs::copy_file(fs::path(fakesimconnect::FakeSimConnect::bridgeLibraryPath()), folder / "SimConnect.dll");
    Source::FS2020::FS2020SourceDevice::setBridgeExecutablePath((folder / "MorvaFS2020Bridge64.exe").wstring());
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    fly(L"Flight Simulator 2020.spr", 29, L"Flight Simulator 2020 found!");
    fs::current_path(previous);
    EXPECT_TRUE(left) << log->text();
    EXPECT_TRUE(right) << log->text();
}
