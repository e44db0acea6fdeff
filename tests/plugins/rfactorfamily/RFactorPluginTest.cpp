// The rFactor plug-in's 64-bit test build in its fake host: the exports, the description
// object, every slot of the plug-in object by the slot table, and the record.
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

const std::vector<std::string> files = {"RFactorTestHost.exe", hostabi::rFactorLibrary};

// Delta time, position, velocity, acceleration, orientation rows, rotation.
const char* const driving = "telemetry 0.02 1 2 3 4 5 6 7 8 9 1 0 0 0 0.8 0.6 0 -0.6 0.8 0.5 0.25 0.125";

}  // namespace

TEST(RFactorPlugin, DescribesItselfAndPublishesThroughTheObjectItCreates) {
    testsupport::TempFolder folder;
    FakeHostProcess host(folder.path(), files);
    EXPECT_EQ(host.command("identity"), "rFactor Morva Plugin|3|1|none");
    const char* const description[] = {
        "", "rFactor Morva Plugin", "rFactor Morva Plugin", "Telemetry Plugin for Pelto Systems Morva", "9", "Morva",
        "3"};
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_EQ(host.command("info " + std::to_string(slot)), description[slot]) << slot;
    }
    ASSERT_EQ(host.command("create"), "created");
    EXPECT_EQ(host.command("slot 2"), "slot 2 the description");
    EXPECT_EQ(host.command("slot 6"), "slot 6 0");
    PublishedRecord published(Plugin::Publications::RFactor);
    ASSERT_TRUE(published.open());
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_TIMEOUT));

    const std::set<int> named = {0, 2, 6, 7, 10, 22, 23, 24};
    for (const hostabi::Slot& slot : hostabi::internalsPluginV3) {
        if (named.count(slot.index) == 0) {
            EXPECT_EQ(host.command("slot " + std::to_string(slot.index)), "slot " + std::to_string(slot.index) + " 0")
                << slot.name;
        }
    }
    EXPECT_EQ(published.record().counter, 0);
    EXPECT_EQ(host.command("slot 10"), "slot 10 1");

    ASSERT_EQ(host.command(driving), "ok");
    RFactorTelemetry r = published.record();
    EXPECT_EQ(r.counter, 1);
    EXPECT_EQ(r.dt, 0.02f);
    EXPECT_EQ(r.position[2], 3.0f);
    EXPECT_EQ(r.velocity[0], 4.0f);
    EXPECT_EQ(r.acceleration[2], 9.0f);
    EXPECT_EQ(r.orientation[4], 0.8f);
    EXPECT_EQ(r.orientation[7], -0.6f);
    EXPECT_EQ(r.rotation[2], 0.125f);
    for (const char* session : {"slot 22", "slot 23"}) {
        host.command(session);
        EXPECT_EQ(published.record().counter, 0) << session;
        host.command(driving);
        EXPECT_EQ(published.record().counter, 1) << session;
    }

    EXPECT_EQ(host.command("slot 7"), "slot 7 0");
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(host.command("delete"), "deleted");
    // The description is the library's own object: the host's delete of it frees nothing.
    EXPECT_EQ(host.command("info 0"), host.command("info 0"));
}
