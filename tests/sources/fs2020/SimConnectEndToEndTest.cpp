// The whole road of SimConnect telemetry: the fake simulator behind the fake SimConnect,
// loaded into this process for Flight Simulator X and into the bridge for Flight Simulator
// 2020; the source made by the factory on its shipped profile, the dispatcher and the
// emulated seat.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/util/FileUtil.h"
#include "engine/dispatcher/DispatcherThread.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "sources/fs2020/FS2020SourceDevice.h"
#include "sources/fsx/FSXSourceDevice.h"
#include "tests/core/simconnect/FakeSimConnect.h"
#include "tests/core/simconnect/SimConnectMessages.h"
#include "tests/engine/dispatcher/DispatcherTestSupport.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The lateral seat value of the last SET FORCE report sent, 0 before any.
float lastLateralForce(const testsupport::EmulatedSeat& seat) {
    const auto reports = seat.writtenReports(0xB1);
    if (reports.empty()) {
        return 0.0f;
    }
    const auto& report = reports.back();
    return static_cast<std::int16_t>(report[2] | report[3] << 8) / 32767.0f;
}

// A run on the shipped profiles of the source: the aircraft banks left (a positive bank),
// then right, and the seat's lateral force follows.
class BankedTurn : public ::testing::Test {
protected:
    BankedTurn() {
        fake.setAircraft(simconnecttest::aircraft(0.5f, 200.0));
        fake.setStatePeriod(20000);
    }

    void fly(const std::wstring& profileName, int simid) {
        ASSERT_TRUE(fake.ready());
        testsupport::EmulatedSeat seat;
        seat.install();
        const std::wstring programFolder = core::util::getExecutableFolder();
        Source::Profile::SourceProfile_1 sourceProfile;
        ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(
            programFolder + L"DefaultSourceProfiles\\" + profileName + L".spr", sourceProfile));
        ASSERT_EQ(sourceProfile.simid, simid);
        Morva::Profile::MorvaProfile_2 seatProfile;
        ASSERT_TRUE(
            Morva::Profile::readMorvaProfileFromFile(programFolder + L"DefaultMorvaProfiles\\Normal.mpr", seatProfile));
        testsupport::EndListener listener;
        core::util::SharedPointer<Dispatcher::DispatcherThread> dispatcher(
            new Dispatcher::DispatcherThread(&seatSink, &sourceSink, &listener, seatProfile, sourceProfile, false));
        dispatcher->start();

        left = testsupport::waitFor([&] { return lastLateralForce(seat) < -0.05f; }, 20000);
        fake.setAircraft(simconnecttest::aircraft(-0.5f, 200.0));
        right = testsupport::waitFor([&] { return lastLateralForce(seat) > 0.05f; }, 20000);

        dispatcher->stop();
        ASSERT_TRUE(listener.waitForEnd(30000));
        dispatcher->join();
        // The source, and a bridge it started, go with the run.
        dispatcher = core::util::SharedPointer<Dispatcher::DispatcherThread>();
        seat.uninstall();
    }

    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    fakesimconnect::FakeSimConnect fake;
    testsupport::SeatSink seatSink;
    testsupport::SourceSink sourceSink;
    bool left = false;
    bool right = false;
};

}  // namespace

TEST_F(BankedTurn, FlightSimulatorXInProcess) {
    Source::FSX::FSXSourceDevice::setLibraryPath(fakesimconnect::FakeSimConnect::libraryPath());
    fly(L"Flight Simulator X Prepar3D", 6);
    Source::FSX::FSXSourceDevice::setLibraryPath(L"");

    EXPECT_TRUE(left) << log->text();
    EXPECT_TRUE(right) << log->text();
    EXPECT_TRUE(sourceSink.contains(L"Flight Simulator X Prepar3D Simulation found. Listening."));
}

TEST_F(BankedTurn, FlightSimulator2020ThroughTheBridge) {
    // The bridge beside the fake library, started from there; the folder is the current
    // directory, where the bridge writes its log.
    testsupport::TempFolder bridgeFolder;
    const fs::path folder(bridgeFolder.path());
    fs::copy_file(fs::path(testsupport::executableFolder()) / "MorvaFS2020Bridge64.exe",
                  folder / "MorvaFS2020Bridge64.exe");
    fs::copy_file(fs::path(fakesimconnect::FakeSimConnect::libraryPath()), folder / "SimConnect.dll");
    Source::FS2020::FS2020SourceDevice::setBridgeExecutablePath((folder / "MorvaFS2020Bridge64.exe").wstring());
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    fly(L"Flight Simulator 2020", 29);
    fs::current_path(previous);
    Source::FS2020::FS2020SourceDevice::setBridgeExecutablePath(L"");

    EXPECT_TRUE(left) << log->text();
    EXPECT_TRUE(right) << log->text();
    EXPECT_TRUE(sourceSink.contains(L"Flight Simulator 2020 found!"));
}
