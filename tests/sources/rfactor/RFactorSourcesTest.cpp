// The rFactor and Kart Racing Pro sources on the records of the real plug-ins, published by
// their fake hosts in another process.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/records/Publications.h"
#include "core/records/RFactorTelemetry.h"
#include "engine/profile/SourceProfile_1.h"
#include "sources/kartracingpro/KRPSourceDevice.h"
#include "sources/rfactor/rFactorSourceDevice.h"
#include "tests/plugins/pluginhost/FakeHostProcess.h"
#include "tests/plugins/pluginhost/PublishedRecord.h"
#include "tests/plugins/rfactorfamily/PluginLibraries.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

using Source::SourceOutput;
using testsupport::FakeHostProcess;

namespace {

const std::vector<std::string> rFactor2 = {"RFactor2TestHost.exe", hostabi::rFactor2Library};
const std::vector<std::string> kartRacingPro = {"KartRacingProTestHost.exe", hostabi::kartRacingProLibrary};

std::string lateral(double acceleration) {
    return "telemetry 0.01 100 2 50 0 0 30 " + std::to_string(acceleration) + " -9.81 0 1 0 0 0 1 0 0 0 1 0 0 0";
}

class RFactorSource : public testing::Test {
protected:
    RFactorSource() { log = testsupport::CapturingLogger::install(); }
    // A plug-in started in its fake host, the source connected to it.
    void startAndConnect(FakeHostProcess& host) {
        ASSERT_EQ(host.command("create"), "created");
        host.command("slot 1 1000");
        ASSERT_TRUE(source->connect());
    }

    testsupport::CapturingLogger* log;
    testsupport::RecordingSourceLogger sink;
    std::unique_ptr<Source::RFactor::rFactorSourceDevice> source =
        std::make_unique<Source::RFactor::rFactorSourceDevice>(&sink);
    SourceOutput out;
    testsupport::TempFolder folder;
};

}  // namespace

TEST_F(RFactorSource, FollowsThePlugInFromStartToShutdown) {
    ASSERT_TRUE(source->init(Source::Profile::SourceProfile_1()));
    EXPECT_EQ(sink.lines.back(), L" Waiting for simulation to start.");
    EXPECT_FALSE(source->connect());
    EXPECT_EQ(sink.lines.size(), 1u);

    FakeHostProcess host(folder.path(), rFactor2);
    startAndConnect(host);
    EXPECT_EQ(sink.lines.back(), L" Simulation found. Listening.");
    EXPECT_TRUE(source->isConnected());
    // Nothing published since the start: no output.
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);

    host.command(lateral(9.81));
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);
    host.command(lateral(9.81));
    ASSERT_TRUE(source->getOutput(out));
    ASSERT_TRUE(out.valid);
    EXPECT_FLOAT_EQ(out.trajectory.x, static_cast<float>(9.81) * 0.101936795f);
    EXPECT_FLOAT_EQ(out.trajectory.z, static_cast<float>(9.81) * 0.101936795f);
    // Between two updates: no new record.
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);

    host.command("slot 2");
    EXPECT_FALSE(source->getOutput(out));
    EXPECT_EQ(sink.lines.back(), L" Simulation lost. Waiting for simulation to (re)start.");
    EXPECT_TRUE(log->contains(" Simulation lost. Waiting for simulation to (re)start.0"));
    EXPECT_FALSE(source->isConnected());
    source->disconnect();
    EXPECT_FALSE(source->connect());
}

TEST_F(RFactorSource, KilledGameIsLostWithTheAbandonedWait) {
    FakeHostProcess host(folder.path(), rFactor2);
    startAndConnect(host);
    host.kill();
    EXPECT_FALSE(source->getOutput(out));
    EXPECT_TRUE(log->contains(" Simulation lost. Waiting for simulation to (re)start.128"));
}

TEST_F(RFactorSource, ASourceDestroyedWithoutDisconnectLetsThePlugInStartAgain) {
    FakeHostProcess host(folder.path(), rFactor2);
    startAndConnect(host);
    source.reset();
    host.command("slot 2");
    host.command("slot 1 1000");
    testsupport::PublishedRecord<RFactorTelemetry> published(Plugin::Publications::RFactor);
    ASSERT_TRUE(published.open());
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(host.log().find("Error: Unable to create mutex"), std::string::npos);
}

TEST(KartRacingProSource, ReadsThePlugInsRecordAndLetsItStartAgainWhenDestroyed) {
    testsupport::CapturingLogger::install();
    testsupport::TempFolder folder;
    testsupport::RecordingSourceLogger sink;
    auto source = std::make_unique<Source::KartRacingPro::KRPSourceDevice>(&sink);
    ASSERT_TRUE(source->init(Source::Profile::SourceProfile_1()));
    FakeHostProcess host(folder.path(), kartRacingPro);
    ASSERT_EQ(host.command("startup").substr(0, 2), "0 ");
    ASSERT_TRUE(source->connect());
    SourceOutput out;
    // Position, velocity, acceleration, orientation rows, angles, rotation.
    const std::string kart = "telemetry 176 1 2 3 0 0 5 1.5 -9.81 0.5 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0";
    host.command(kart);
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);
    host.command(kart);
    ASSERT_TRUE(source->getOutput(out));
    ASSERT_TRUE(out.valid);
    EXPECT_FLOAT_EQ(out.trajectory.x, -1.5f);
    EXPECT_FLOAT_EQ(out.trajectory.y, -0.5f);
    EXPECT_FLOAT_EQ(out.trajectory.z, 9.81f);

    source.reset();
    host.command("shutdown");
    ASSERT_EQ(host.command("startup").substr(0, 2), "0 ");
    EXPECT_EQ(host.log().find("Error: Unable to create mutex"), std::string::npos);
    host.command("shutdown");
}
