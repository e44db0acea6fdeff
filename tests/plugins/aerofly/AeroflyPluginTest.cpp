// The Aerofly FS 2 plug-in in a fake simulator: the interface version, the record
// composed from each frame's messages and published whole, and the liveness mutex.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/plugins/aerofly/AeroflyTestTools.h"
#include "tests/support/TempFolder.h"

using testing::HasSubstr;
using namespace aeroflytest;

TEST(AeroflyPlugin, PublishesAFrameOfEightKnownMessagesWhole) {
    testsupport::TempFolder folder;
    AeroflyHost host(folder.path());
    EXPECT_EQ(host.command("version"), "version 2");
    EXPECT_EQ(host.command("init"), "init 1");
    Reader reader;
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));

    // The first update is numbered 0, which readers never take as data.
    EXPECT_EQ(host.update(flight(0.125, -0.25, "b58"), 0.02), "update 0 0");
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 0);
    EXPECT_EQ(host.update(flight(0.125, -0.25, "b58"), 0.015625), "update 0 0");
    const AeroflyTelemetry r = reader.record();
    EXPECT_EQ(r.counter, 1);
    EXPECT_EQ(r.dt, 0.015625f);
    EXPECT_EQ(reader.at<float>(pitchAt), 0.125f);
    EXPECT_EQ(reader.at<float>(bankAt), -0.25f);
    EXPECT_EQ(reader.at<float>(velocityAt), 50.0f);
    EXPECT_EQ(std::string(r.aircraftName), "b58");

    // Seven counted messages publish nothing, but count.
    Stream seven;
    seven.scalar(pitch, 0.5)
        .scalar(bank, 0.5)
        .scalar(valueA, 1)
        .scalar(valueB, 2)
        .scalar(engineLevel, 1)
        .narrowName("x")
        .message(onGround, 64);
    EXPECT_EQ(host.update(seven), "update 0 0");
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 1);
    EXPECT_EQ(host.update(Stream{}), "update 0 0");
    Stream eight = seven;
    eight.message(suspended, 64);
    host.update(eight);
    EXPECT_EQ(reader.at<std::int32_t>(counterAt), 4);
    EXPECT_EQ(reader.at<float>(groundFlagAt), 1.0f);

    EXPECT_EQ(host.command("shutdown"), "ok");
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_OBJECT_0));
    // After shutdown nothing more is published; the counter still goes on.
    host.update(flight(0.75, 0.0));
    EXPECT_EQ(reader.at<float>(pitchAt), 0.5f);
    // The wait gave this thread the mutex: like the main program, the reader lets go of a
    // lost publication, so that the plug-in can start again.
    reader.close();
    EXPECT_EQ(host.command("init"), "init 1");
    Reader again;
    ASSERT_TRUE(again.open());
    host.update(flight(0.75, 0.0));
    EXPECT_EQ(again.at<std::int32_t>(counterAt), 6);
    host.command("shutdown");
}

TEST(AeroflyPlugin, LongMessagesAndLongNamesStayInTheirPlace) {
    testsupport::TempFolder folder;
    AeroflyHost host(folder.path());
    ASSERT_EQ(host.command("init"), "init 1");
    Reader reader;
    ASSERT_TRUE(reader.open());
    host.update(Stream{});
    // A 200-byte message whose payload holds what looks like a suspend message.
    Stream inner;
    inner.message(suspended, 64);
    std::vector<std::uint8_t> payload(64, 0);
    payload.insert(payload.end(), inner.bytes.begin(), inner.bytes.end());
    Stream s = flight(0.1, 0.2, std::string(40, 'n'));
    s.message(0x1234, 200, payload);
    s.scalar(pitch, 0.3);
    host.update(s);
    const AeroflyTelemetry r = reader.record();
    EXPECT_EQ(r.suspendFlag, 0.0f);
    EXPECT_EQ(r.pitch, 0.3f);
    EXPECT_EQ(std::string(r.aircraftName), std::string(31, 'n'));
    for (std::uint8_t b : r.reserved) {
        EXPECT_EQ(b, 0);
    }
    host.command("shutdown");
}

TEST(AeroflyPlugin, MutexIsFreeAfterShutdownAndAbandonedAfterAKill) {
    testsupport::TempFolder folder;
    testsupport::TempFolder otherFolder;
    AeroflyHost host(folder.path());
    ASSERT_EQ(host.command("init"), "init 1");
    Reader reader;
    ASSERT_TRUE(reader.open());
    {
        AeroflyHost other(otherFolder.path());
        EXPECT_EQ(other.command("init"), "init 0");
        EXPECT_THAT(other.log(), HasSubstr("Error: Unable to create mutex        (Aerofly_FS_2_External_DLL_Init:"));
    }
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_TIMEOUT));
    host.kill();
    EXPECT_EQ(reader.poll(), static_cast<DWORD>(WAIT_ABANDONED));
}
