// The Kart Racing Pro plug-in's 64-bit test build in its fake host: the exports, the time
// step from the performance counter, the bounded kart data copy and the start results.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/memory/KernelHandle.h"
#include "core/records/Publications.h"
#include "core/records/RFactorTelemetry.h"
#include "tests/plugins/pluginhost/FakeHostProcess.h"
#include "tests/plugins/pluginhost/PublishedRecord.h"
#include "tests/plugins/rfactorfamily/PluginLibraries.h"
#include "tests/support/TempFolder.h"

using testsupport::FakeHostProcess;
using PublishedRecord = testsupport::PublishedRecord<RFactorTelemetry>;
using testing::HasSubstr;

namespace {

const std::vector<std::string> files = {"KartRacingProTestHost.exe", hostabi::kartRacingProLibrary};

// Position, velocity, acceleration, orientation rows, the kart's angles, rotation.
std::string kart(int size) {
    return "telemetry " + std::to_string(size) + " 1 2 3 4 5 6 7 8 9 0 0 1 0 1 0 -1 0 0 45 46 47 10 20 30";
}

struct Bracket {
    long long before = 0;
    long long after = 0;
};

Bracket bracket(const std::string& reply, int skip = 0) {
    std::istringstream words(reply);
    long long ignored = 0;
    for (int i = 0; i < skip; ++i) {
        words >> ignored;
    }
    Bracket b;
    words >> b.before >> b.after;
    return b;
}

}  // namespace

TEST(KartRacingProPlugin, PublishesEachRunTelemetryWithItsMeasuredTimeStep) {
    testsupport::TempFolder folder;
    FakeHostProcess host(folder.path(), files);
    EXPECT_EQ(host.command("identity"), "krp|6|9");
    const double frequency = std::stod(host.command("frequency"));
    // Inactive before its start-up: nothing is published.
    EXPECT_EQ(host.command("telemetry-null"), "ok");
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, Plugin::Publications::KartRacingPro.mappingName), nullptr);

    const std::string started = host.command("startup");
    ASSERT_EQ(started.substr(0, 2), "0 ");
    const Bracket startup = bracket(started, 1);
    PublishedRecord published(Plugin::Publications::KartRacingPro);
    ASSERT_TRUE(published.open());
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(published.record().counter, 0);
    EXPECT_EQ(published.record().orientation[4], 1.0f);

    const Bracket first = bracket(host.command(kart(176)));
    RFactorTelemetry r = published.record();
    EXPECT_EQ(r.counter, 1);
    // The time since the start-up, as the host's own counter brackets it.
    EXPECT_GE(r.dt, static_cast<float>((first.before - startup.after) / frequency) * 0.999f);
    EXPECT_LE(r.dt, static_cast<float>((first.after - startup.before) / frequency) * 1.001f);
    EXPECT_EQ(r.position[2], 3.0f);
    EXPECT_EQ(r.velocity[0], 4.0f);
    EXPECT_EQ(r.acceleration[2], 9.0f);
    EXPECT_EQ(r.orientation[2], 1.0f);
    EXPECT_EQ(r.orientation[6], -1.0f);
    EXPECT_EQ(r.rotation[0], 10.0f);
    EXPECT_EQ(r.rotation[2], 30.0f);

    // Laps and splits leave the record as it is; event and run notifications reset it.
    for (const char* unchanged : {"runlap", "runsplit"}) {
        host.command(unchanged);
        EXPECT_EQ(published.record().counter, 1) << unchanged;
    }
    for (const char* reset : {"eventinit", "runinit", "rundeinit", "runstart", "runstop"}) {
        host.command(kart(176));
        host.command(reset);
        EXPECT_EQ(published.record().counter, 0) << reset;
        EXPECT_EQ(published.record().orientation[8], 1.0f) << reset;
    }

    // A block shorter than the kart data is read only as far as it goes.
    host.command(kart(60));
    r = published.record();
    EXPECT_EQ(r.counter, 1);
    EXPECT_EQ(r.acceleration[2], 9.0f);
    EXPECT_EQ(r.orientation[0], 0.0f);
    EXPECT_EQ(r.rotation[2], 0.0f);
    // Nor does a block at the end of the readable memory, or no block at all, fault.
    EXPECT_EQ(host.command("telemetry-edge"), "ok");
    EXPECT_EQ(host.command("telemetry-null"), "ok");
    EXPECT_EQ(published.record().counter, 3);

    EXPECT_EQ(host.command("shutdown"), "ok");
    EXPECT_EQ(published.poll(), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(KartRacingProPlugin, StartupTellsAFailedSetUpFromARefusedMutex) {
    testsupport::TempFolder folder, other;
    {
        // Another kind of object under the mapping's name: the shared memory cannot be made.
        core::memory::KernelHandle squatter(CreateEventW(nullptr, TRUE, FALSE, Plugin::Publications::KartRacingPro.mappingName));
        ASSERT_TRUE(squatter);
        FakeHostProcess host(folder.path(), files);
        EXPECT_EQ(host.command("startup").substr(0, 3), "-1 ");
        EXPECT_THAT(host.log(), HasSubstr("Error: Unable to create shared memory"));
        squatter.reset();
    }
    FakeHostProcess host(folder.path(), files);
    ASSERT_EQ(host.command("startup").substr(0, 2), "0 ");
    FakeHostProcess second(other.path(), files);
    EXPECT_EQ(second.command("startup").substr(0, 2), "0 ");
    EXPECT_THAT(second.log(), HasSubstr("Error: Unable to create mutex"));
    host.kill();
    PublishedRecord published(Plugin::Publications::KartRacingPro);
    // The refused plug-in holds nothing: with the first one gone, so is the mutex.
    EXPECT_FALSE(published.open());
}
