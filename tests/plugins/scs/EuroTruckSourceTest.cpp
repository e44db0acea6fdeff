// The Euro Truck source made by the factory, reading the plug-in in the fake game: the
// reader's messages, priming, the circle's lateral force, and what is left behind when the
// plug-in goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/profile/SourceProfile_1.h"
#include "sources/factory/SourceFactory.h"
#include "tests/plugins/scs/ScsTestTools.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/TempFolder.h"

using namespace scstest;

namespace {

const std::wstring waiting = L" Waiting for simulation to start.";
const std::wstring found = L" Simulation found. Listening.";
const std::wstring lost = L" Simulation lost. Waiting for simulation to (re)start.";

// A frame of a truck driving a circle: 15 m/s forward, yaw rate in turns per second.
void circle(ScsHost& host, std::uint64_t time, float yawRate) {
    host.command("frame 0 " + std::to_string(time));
    host.command("vector truck.local.velocity.linear 0 0 -15");
    host.command("vector truck.local.velocity.angular 0 " + std::to_string(yawRate) + " 0");
    host.command("end");
}

class EuroTruckSource : public testing::Test {
protected:
    void SetUp() override {
        source = Source::createSourceDevice(Source::SourceId::EuroTruck, &messages);
        ASSERT_FALSE(source.isNull());
        ASSERT_TRUE(source->init(Source::Profile::SourceProfile_1()));
    }
    testsupport::RecordingSourceLogger messages;
    core::util::SharedPointer<Source::SourceDevice> source;
    Source::SourceOutput out;
    testsupport::TempFolder folder;
};

}  // namespace

TEST_F(EuroTruckSource, FindsThePluginFollowsItsFramesAndLosesIt) {
    EXPECT_EQ(messages.lines, std::vector<std::wstring>{waiting});
    EXPECT_FALSE(source->connect());  // no game yet: silently
    EXPECT_EQ(messages.lines.size(), 1u);

    ScsHost host(folder.path());
    ASSERT_EQ(host.init(), "init 0");
    ASSERT_TRUE(source->connect());
    EXPECT_TRUE(source->isConnected());
    EXPECT_EQ(messages.lines.back(), found);
    // Nothing published yet; the game's first frame has no dt, and the next one only primes.
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_FALSE(out.valid);
    for (std::uint64_t time : {1000000, 1020000}) {
        circle(host, time, 0.05f);
        ASSERT_TRUE(source->getOutput(out));
        EXPECT_FALSE(out.valid);
    }
    circle(host, 1040000, 0.05f);
    ASSERT_TRUE(source->getOutput(out));
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, 6.283185f * 0.05f * 15.0f / 9.81f, 1e-4f);
    // A second tick within the same frame repeats it.
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_TRUE(out.valid);
    circle(host, 1060000, -0.05f);
    ASSERT_TRUE(source->getOutput(out));
    EXPECT_LT(out.trajectory.x, -0.4f);

    host.command("shutdown");
    EXPECT_FALSE(source->getOutput(out));
    EXPECT_EQ(messages.lines.back(), lost);
    EXPECT_FALSE(source->isConnected());
    source->disconnect();
    EXPECT_FALSE(source->connect());
}

TEST_F(EuroTruckSource, DestroyedAfterThePluginWentLetsThePluginStartAgain) {
    ScsHost host(folder.path());
    ASSERT_EQ(host.init(), "init 0");
    ASSERT_TRUE(source->connect());
    ASSERT_TRUE(source->getOutput(out));
    host.command("shutdown");
    // The liveness test finds the mutex free: the plug-in has gone.
    EXPECT_FALSE(source->getOutput(out));
    source = core::util::SharedPointer<Source::SourceDevice>();
    EXPECT_EQ(host.init(), "init 0");
    host.command("shutdown");
}

TEST_F(EuroTruckSource, AKilledGameIsLost) {
    ScsHost host(folder.path());
    ASSERT_EQ(host.init(), "init 0");
    ASSERT_TRUE(source->connect());
    ASSERT_TRUE(source->getOutput(out));
    host.kill();
    EXPECT_FALSE(source->getOutput(out));
    EXPECT_EQ(messages.lines.back(), lost);
}
