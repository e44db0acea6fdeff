// The rFactor 2 plug-in in its fake host: every slot called through the vtable by the
// slot table, the record written at the host structure's offsets, and the liveness mutex
// as a second process sees it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/records/Publications.h"
#include "core/records/RFactorTelemetry.h"
#include "tests/plugins/pluginhost/FakeHostProcess.h"
#include "tests/plugins/pluginhost/PublishedRecord.h"
#include "tests/plugins/rfactorfamily/HostSlotTable.h"
#include "tests/plugins/rfactorfamily/PluginLibraries.h"
#include "tests/support/TempFolder.h"

using testsupport::FakeHostProcess;
using PublishedRecord = testsupport::PublishedRecord<RFactorTelemetry>;
using testing::HasSubstr;

namespace {

const std::vector<std::string> files = {"RFactor2TestHost.exe", hostabi::rFactor2Library};

// Delta time, position, velocity, acceleration, orientation rows, rotation.
const char* const driving =
    "telemetry 0.0025 10.5 20.25 123.456789012345 1 2 3 -4.5 9.81 0.5 0.8 0 -0.6 0 1 0 0.6 0 0.8 0.1 -0.2 0.3";

void expectIdentityRecord(const RFactorTelemetry& r) {
    EXPECT_EQ(r.counter, 0);
    EXPECT_EQ(r.dt, 0.0f);
    EXPECT_EQ(r.orientation[0], 1.0f);
    EXPECT_EQ(r.orientation[4], 1.0f);
    EXPECT_EQ(r.orientation[8], 1.0f);
    EXPECT_EQ(r.orientation[1], 0.0f);
    EXPECT_EQ(r.position[2], 0.0f);
}

}  // namespace

TEST(RFactor2Plugin, EverySlotIsCalledAndOnlyTheNamedOnesAct) {
    testsupport::TempFolder folder;
    FakeHostProcess host(folder.path(), files);
    EXPECT_EQ(host.command("identity"), "rFactor2 Morva Plugin|3|6");
    ASSERT_EQ(host.command("create"), "created");
    EXPECT_EQ(host.command("slot 1 1000"), "slot 1 0");
    PublishedRecord published(Plugin::Publications::RFactor);
    ASSERT_TRUE(published.open());
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    expectIdentityRecord(published.record());

    // The slots the plug-in leaves to the interface: harmless, answering 0 or false.
    const std::set<int> named = {0, 1, 2, 5, 6, 11, 12, 22};
    for (const hostabi::Slot& slot : hostabi::internalsPluginV06) {
        if (named.count(slot.index) == 0) {
            EXPECT_EQ(host.command("slot " + std::to_string(slot.index)), "slot " + std::to_string(slot.index) + " 0")
                << slot.name;
        }
    }
    expectIdentityRecord(published.record());
    EXPECT_EQ(host.command("slot 11"), "slot 11 1");

    ASSERT_EQ(host.command(driving), "ok");
    RFactorTelemetry r = published.record();
    EXPECT_EQ(r.counter, 1);
    EXPECT_EQ(r.dt, 0.0025f);
    EXPECT_EQ(r.position[0], 10.5f);
    EXPECT_EQ(r.position[2], static_cast<float>(123.456789012345));
    EXPECT_EQ(r.velocity[2], 3.0f);
    EXPECT_EQ(r.acceleration[1], 9.81f);
    EXPECT_EQ(r.orientation[0], 0.8f);
    EXPECT_EQ(r.orientation[2], -0.6f);
    EXPECT_EQ(r.orientation[6], 0.6f);
    EXPECT_EQ(r.rotation[1], -0.2f);
    ASSERT_EQ(host.command(driving), "ok");
    EXPECT_EQ(published.record().counter, 2);
    // The host's own pointer in the object survived everything.
    EXPECT_EQ(host.command("marker"), "marker kept");

    // Session start and end reset the record: the next update counts 1 again.
    for (const char* session : {"slot 5", "slot 6"}) {
        host.command(session);
        expectIdentityRecord(published.record());
        host.command(driving);
        EXPECT_EQ(published.record().counter, 1);
    }

    EXPECT_EQ(host.command("error the plug-in's callback failed"), "ok");
    EXPECT_THAT(host.log(), HasSubstr("Error: the plug-in's callback failed"));
    EXPECT_THAT(host.log(), HasSubstr("(rFactor2Plugin::Error:"));

    EXPECT_EQ(host.command("slot 2"), "slot 2 0");
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_OBJECT_0));
    host.command(driving);
    EXPECT_EQ(published.record().counter, 1);
    EXPECT_EQ(host.command("destroy"), "destroyed");
}

TEST(RFactor2Plugin, KilledHostLeavesTheMutexAbandoned) {
    testsupport::TempFolder folder;
    FakeHostProcess host(folder.path(), files);
    host.command("create");
    host.command("slot 1 1000");
    PublishedRecord published(Plugin::Publications::RFactor);
    ASSERT_TRUE(published.open());
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    host.kill();
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_ABANDONED));
}

TEST(RFactor2Plugin, ASecondPlugInAndAStartBesideAHeldMutexAreRefused) {
    testsupport::TempFolder folder, other;
    FakeHostProcess host(folder.path(), files);
    host.command("create");
    host.command("slot 1 1000");
    host.command(driving);
    {
        FakeHostProcess second(other.path(), files);
        second.command("create");
        second.command("slot 1 1000");
        EXPECT_THAT(second.log(), HasSubstr("Error: Unable to create mutex"));
        // Inactive: updates and resets change nothing.
        PublishedRecord published(Plugin::Publications::RFactor);
        ASSERT_TRUE(published.open());
        second.command(driving);
        second.command("slot 5");
        EXPECT_EQ(published.record().counter, 0);
        second.command("destroy");
    }
    // A reader that still holds the old mutex keeps the next start out.
    PublishedRecord stale(Plugin::Publications::RFactor);
    ASSERT_TRUE(stale.open());
    host.command("slot 2");
    host.command("slot 1 1000");
    EXPECT_THAT(host.log(), HasSubstr("Error: Unable to create mutex"));
    host.command("destroy");
}
