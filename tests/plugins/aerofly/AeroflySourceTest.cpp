// The Aerofly source made by the factory, reading the plug-in in the fake simulator: the
// reader's messages, priming, the bank's lateral force, and what is left behind when the
// plug-in goes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/profile/SourceProfile_1.h"
#include "sources/factory/SourceFactory.h"
#include "tests/plugins/aerofly/AeroflyTestTools.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/TempFolder.h"

using namespace aeroflytest;

namespace {

const std::wstring waiting = L" Waiting for simulation to start.";
const std::wstring found = L" Simulation found. Listening.";
const std::wstring lost = L" Simulation lost. Waiting for simulation to (re)start.";

class AeroflySource : public testing::Test {
protected:
    void SetUp() override {
        source = Source::createSourceDevice(Source::SourceId::Aerofly, &messages);
        ASSERT_FALSE(source.isNull());
        ASSERT_TRUE(source->init(Source::Profile::SourceProfile_1()));
    }
    testsupport::RecordingSourceLogger messages;
    core::util::SharedPointer<Source::SourceDevice> source;
    Source::SourceOutput out;
    testsupport::TempFolder folder;
};

}  // namespace

TEST_F(AeroflySource, FindsThePluginFollowsItsFramesAndLosesIt) {
    EXPECT_EQ(messages.lines, std::vector<std::wstring>{waiting});
    EXPECT_FALSE(source->connect());
    EXPECT_EQ(messages.lines.size(), 1u);

    AeroflyHost host(folder.path());
    ASSERT_EQ(host.command("init"), "init 1");
    ASSERT_TRUE(source->connect());
    EXPECT_EQ(messages.lines.back(), found);
    // The plug-in's first update is numbered 0, which is no data; the next only primes.
    for (int update = 0; update < 2; ++update) {
        host.update(straight(0.0, 0.5), 0.01);
        ASSERT_TRUE(source->getOutput(out));
        EXPECT_FALSE(out.valid) << update;
    }
    host.update(straight(0.0, 0.5), 0.01);
    ASSERT_TRUE(source->getOutput(out));
    ASSERT_TRUE(out.valid);
    // Straight flight banked by 0.5: gravity's part across the aircraft.
    EXPECT_NEAR(out.trajectory.x, std::sin(0.5), 0.05);
    // A suspended simulation is no data.
    Stream suspended = straight(0.0, 0.5);
    suspended.message(aeroflytest::suspended, 64);
    host.update(suspended, 0.01);
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);

    host.command("shutdown");
    EXPECT_FALSE(source->getOutput(out));
    EXPECT_EQ(messages.lines.back(), lost);
    source->disconnect();
    EXPECT_FALSE(source->connect());
}

TEST_F(AeroflySource, DestroyedAfterThePluginWentLetsThePluginStartAgain) {
    AeroflyHost host(folder.path());
    ASSERT_EQ(host.command("init"), "init 1");
    ASSERT_TRUE(source->connect());
    ASSERT_TRUE(source->getOutput(out));
    host.command("shutdown");
    // The liveness test finds the mutex free: the plug-in has gone.
    EXPECT_FALSE(source->getOutput(out));
    source = core::util::SharedPointer<Source::SourceDevice>();
    EXPECT_EQ(host.command("init"), "init 1");
    host.command("shutdown");
}

TEST_F(AeroflySource, AKilledSimulatorIsLost) {
    AeroflyHost host(folder.path());
    ASSERT_EQ(host.command("init"), "init 1");
    ASSERT_TRUE(source->connect());
    ASSERT_TRUE(source->getOutput(out));
    host.kill();
    EXPECT_FALSE(source->getOutput(out));
    EXPECT_EQ(messages.lines.back(), lost);
}
