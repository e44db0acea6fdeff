#include "sources/fsx/FSXSourceDevice.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/simconnect/SimConnectProtocol.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/core/simconnect/FakeSimConnect.h"
#include "tests/core/simconnect/SimConnectMessages.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/WaitUntil.h"

using fakesimconnect::FakeSimConnect;
using Source::SourceOutput;
using Source::FSX::FSXSourceDevice;

namespace {

class FSXSource : public ::testing::Test {
protected:
    FSXSource() { FSXSourceDevice::setLibraryPath(FakeSimConnect::libraryPath()); }
    ~FSXSource() override { FSXSourceDevice::setLibraryPath(L""); }

    void SetUp() override {
        ASSERT_TRUE(fake.ready());
        ASSERT_TRUE(source->init(profile));
    }

    bool hasLine(const std::wstring& line) const {
        return std::find(sink.lines.begin(), sink.lines.end(), line) != sink.lines.end();
    }

    // Ticks until the output is valid (or invalid, as asked); false after the deadline.
    bool tickUntil(bool valid) {
        return testsupport::waitUntil([&] { return source->getOutput(out) && out.valid == valid; }, 10000);
    }

    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    FakeSimConnect fake;
    Source::Profile::SourceProfile_1 profile;
    testsupport::RecordingSourceLogger sink;
    std::unique_ptr<FSXSourceDevice> source = std::make_unique<FSXSourceDevice>(&sink);
    SourceOutput out;
};

}  // namespace

TEST(FSXSourceLibrary, InitNeedsTheWholeLibrary) {
    struct Case {
        const char* what;
        std::wstring path;
        bool loads;
    };
    const Case cases[] = {
        // No "SimConnect.dll" lies on this program's search path: bin/ holds none.
        {"by name", L"", false},
        {"missing", FakeSimConnect::libraryPath() + L".missing", false},
        {"lacking entry points", FakeSimConnect::incompleteLibraryPath(), false},
        {"complete", FakeSimConnect::libraryPath(), true},
    };
    for (const Case& c : cases) {
        testsupport::RecordingSourceLogger sink;
        FSXSourceDevice source(&sink);
        FSXSourceDevice::setLibraryPath(c.path);
        EXPECT_EQ(source.init(Source::Profile::SourceProfile_1()), c.loads) << c.what;
        const std::wstring expected = c.loads ? L"Flight Simulator X Prepar3D Waiting for simulation to start."
                                              : L"Flight Simulator X Prepar3D SimConnect DLL not found on your system. "
                                                L"Check FSX - P3D install.";
        EXPECT_EQ(sink.lines, std::vector<std::wstring>{expected}) << c.what;
        // Without a complete library nothing is called.
        EXPECT_EQ(source.connect(), false) << c.what;
    }
    FSXSourceDevice::setLibraryPath(L"");
}

TEST_F(FSXSource, ConnectsOnceTheSimulatorAnswersAndMakesTheCallsInOrder) {
    fake.setOpenResult(core::simconnect::resultFail);
    EXPECT_FALSE(source->connect());
    EXPECT_FALSE(source->isConnected());
    EXPECT_EQ(sink.lines.size(), 1u);

    fake.setOpenResult(core::simconnect::resultOk);
    fake.clearCalls();
    ASSERT_TRUE(source->connect());
    EXPECT_TRUE(source->isConnected());
    EXPECT_TRUE(hasLine(L"Flight Simulator X Prepar3D Simulation found. Listening."));
    // The dispatch thread takes the "Sim" state reply.
    ASSERT_TRUE(fake.waitUntilTaken(10000));
    source->disconnect();
    EXPECT_FALSE(source->isConnected());

    const std::vector<std::string> calls = fake.setUpCalls();
    const std::string handle = fake.openedHandle();
    ASSERT_FALSE(handle.empty());
    std::vector<std::string> expected = FakeSimConnect::expectedConnect(handle, 3, 1);
    expected.push_back("SimConnect_Close(" + handle + ") -> 0");
    EXPECT_EQ(calls, expected);
    // The dispatch thread polled the same connection.
    const std::vector<std::string> all = fake.calls();
    EXPECT_NE(std::find(all.begin(), all.end(), "SimConnect_GetNextDispatch(" + handle + ") -> 0 id 15 size 284"),
              all.end());
}

TEST_F(FSXSource, FollowsTheFlightStateAndTheNewestData) {
    fake.setSimState(0);
    ASSERT_TRUE(source->connect());
    // Not flying: invalid, whatever arrives.
    fake.setAircraft(simconnecttest::aircraft(0.5f));
    fake.sendStates(1);
    ASSERT_TRUE(fake.waitUntilTaken(10000));
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);

    fake.queue(simconnecttest::eventMessage(0));
    ASSERT_TRUE(tickUntil(true));
    EXPECT_TRUE(hasLine(L"Flight Simulator X Prepar3D Fly started."));
    EXPECT_NEAR(out.trajectory.x, -std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(out.trajectory.z, 1.0f - std::cos(0.5f), 1e-5f);

    // Paused, then on again: the data kept while paused are used once it resumes.
    fake.queue(simconnecttest::eventMessage(2));
    ASSERT_TRUE(tickUntil(false));
    EXPECT_TRUE(hasLine(L"Flight Simulator X Prepar3D Fly paused."));
    fake.setAircraft(simconnecttest::aircraft(-0.25f));
    fake.sendStates(1);
    ASSERT_TRUE(fake.waitUntilTaken(10000));
    fake.queue(simconnecttest::eventMessage(3));
    ASSERT_TRUE(tickUntil(true));
    EXPECT_TRUE(hasLine(L"Flight Simulator X Prepar3D Fly unpaused."));
    EXPECT_NEAR(out.trajectory.x, -std::sin(-0.25f), 1e-5f);

    fake.queue(simconnecttest::eventMessage(1));
    ASSERT_TRUE(tickUntil(false));
    EXPECT_TRUE(hasLine(L"Flight Simulator X Prepar3D Fly stopped."));

    // The simulator quits: lost; a new connect starts afresh.
    fake.queue(simconnecttest::quitMessage());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !source->getOutput(out); }, 10000));
    EXPECT_EQ(sink.lines.back(), L"Flight Simulator X Prepar3D Simulation lost. Waiting for simulation to (re)start.");
    source->disconnect();
    fake.setSimState(1);
    ASSERT_TRUE(source->connect());
    EXPECT_TRUE(source->getOutput(out));
}

TEST_F(FSXSource, ExceptionsAndWrongSizesAreLoggedAndTheDataFlowOn) {
    ASSERT_TRUE(source->connect());
    fake.queue(simconnecttest::exceptionMessage(7, 42, 3));
    fake.queue(simconnecttest::dataMessage(0, simconnecttest::aircraft(0.4f), 131));
    // Another request's data are not ours.
    fake.queue(simconnecttest::dataMessage(5, simconnecttest::aircraft(0.4f), 131));
    ASSERT_TRUE(fake.waitUntilTaken(10000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return log->contains("SimConnect Wrong Packet Size"); }, 10000));
    EXPECT_TRUE(log->contains("SimConnect Exception: 7 42 3")) << log->text();
    EXPECT_EQ(log->text().find("SimConnect Wrong Packet Size"), log->text().rfind("SimConnect Wrong Packet Size"));
    EXPECT_TRUE(log->contains("(Source::FSX::FSXSourceDevice::retrievePackets:"));
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);

    fake.setAircraft(simconnecttest::aircraft(0.4f));
    fake.sendStates(1);
    ASSERT_TRUE(tickUntil(true));
    EXPECT_NEAR(out.trajectory.x, -std::sin(0.4f), 1e-5f);
    // Ticks without new data repeat it.
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, -std::sin(0.4f), 1e-5f);
}

TEST_F(FSXSource, DestructionStopsTheDispatchThreadAndClosesTheConnection) {
    ASSERT_TRUE(source->connect());
    const std::string handle = fake.openedHandle();
    ASSERT_FALSE(handle.empty());
    source.reset();
    EXPECT_FALSE(log->contains("Thread Destroyed when still running")) << log->text();
    const std::vector<std::string> calls = fake.setUpCalls();
    EXPECT_EQ(calls.back(), "SimConnect_Close(" + handle + ") -> 0");
    // Closed once only: disconnect before destruction does not close again.
    auto again = std::make_unique<FSXSourceDevice>(&sink);
    ASSERT_TRUE(again->init(profile));
    ASSERT_TRUE(again->connect());
    again->disconnect();
    again.reset();
    const std::vector<std::string> after = fake.setUpCalls();
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const std::string& line) { return line.rfind("SimConnect_Close(", 0) == 0; }),
              2);
}

TEST_F(FSXSource, AlternatingPacketsNeverGiveAMixedOutput) {
    // Two states that differ in every field that reaches the output.
    FS2020Telemetry a = simconnecttest::aircraft(0.3f);
    a.pitch = 0.2f;
    a.heading = 1.0f;
    a.worldAcceleration[0] = 5.0;
    a.worldAcceleration[1] = -3.0;
    a.worldAcceleration[2] = 2.0;
    a.worldVelocity[0] = 4.0;
    a.bodyRotationVelocity[1] = 0.5;
    FS2020Telemetry b = simconnecttest::aircraft(-0.7f);
    b.pitch = -0.4f;
    b.heading = -2.0f;
    b.worldAcceleration[0] = -6.0;
    b.worldAcceleration[1] = 7.0;
    b.worldAcceleration[2] = -1.0;
    b.worldVelocity[2] = -5.0;
    b.bodyRotationVelocity[0] = -0.8;
    fake.setAircraft(a, 0);
    fake.setAircraft(b, 1);
    fake.setAlternating(true);
    ASSERT_TRUE(source->connect());
    ASSERT_TRUE(fake.waitUntilTaken(10000));
    fake.setFlood(true);

    // The outputs of each state alone.
    std::vector<core::matrix::GPVector3> expected;
    for (const FS2020Telemetry& t : {a, b}) {
        Source::FSX::AircraftMotion motion({true, 1.0f, "test"}, core::matrix::GPVector3(0.0f, -0.25f, 0.97f),
                                           std::make_unique<Source::FSX::SmoothedRotationDifferentiator>());
        SourceOutput alone;
        motion.produce(t, true, alone);
        expected.push_back(alone.trajectory);
    }
    const auto matches = [&](const core::matrix::GPVector3& v) {
        return std::any_of(expected.begin(), expected.end(), [&](const core::matrix::GPVector3& e) {
            return std::fabs(v.x - e.x) < 1e-5f && std::fabs(v.y - e.y) < 1e-5f && std::fabs(v.z - e.z) < 1e-5f;
        });
    };
    int valid = 0;
    int mixed = 0;
    int round = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        out.valid = false;
        ASSERT_TRUE(source->getOutput(out));
        if (out.valid) {
            ++valid;
            mixed += matches(out.trajectory) ? 0 : 1;
        }
        // Leaves the dispatch thread room to store the next packet, for varying times so that
        // the two threads meet at every point of a copy.
        const int pause = (++round % 97) * 40;
        for (volatile int spin = 0; spin < pause; spin = spin + 1) {
        }
    }
    source->disconnect();
    fake.setFlood(false);
    EXPECT_GT(valid, 100);
    EXPECT_EQ(mixed, 0) << valid;
}
