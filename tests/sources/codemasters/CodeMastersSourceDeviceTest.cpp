#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/profile/SourceProfile_1.h"
#include "sources/codemasters/DirtRallySourceDevice.h"
#include "sources/codemasters/DirtSourceDevice.h"
#include "sources/codemasters/F12020SourceDevice.h"
#include "sources/codemasters/F12023SourceDevice.h"
#include "sources/codemasters/F1SourceDevice.h"
#include "tests/sources/codemasters/CodeMastersDatagrams.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/sources/udp/UdpTestSender.h"
#include "tests/support/CapturingLogger.h"

using codemasterstest::f1_2021;
using codemasterstest::f1_2023;
using codemasterstest::legacyDatagram;
using codemasterstest::motionDatagram;
using codemasterstest::Pose;
using namespace Source::CodeMasters;

namespace {

const std::uint8_t loopback[4] = {127, 0, 0, 1};

Pose at(float time, float vz) {
    Pose p;
    p.time = time;
    p.velocity = {0, 0, vz};
    p.speed = vz;
    return p;
}

// One source on a port of the system's choosing, and a sender aimed at it.
template <typename Device>
struct Running {
    testsupport::RecordingSourceLogger messages;
    std::unique_ptr<Device> device{new Device(&messages)};
    testsupport::UdpTestSender sender;
    Source::SourceOutput output;

    Running() {
        testsupport::CapturingLogger::install();
        EXPECT_TRUE(device->openSocket(loopback, 0));
    }
    void send(const testsupport::Datagram& d) {
        sent = true;
        ASSERT_TRUE(sender.send("127.0.0.1", device->localPort(), d.bytes));
    }
    bool tick() {
        if (sent) {
            testsupport::waitForDelivery([this] { return device->hasPendingDatagram(); });
            sent = false;
        }
        return device->getOutput(output);
    }
    bool sent = false;
};

template <typename Device>
void expectQuietListener() {
    Running<Device> run;
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L" Socket initialized. Listening.");
    EXPECT_TRUE(run.device->isConnected());
    EXPECT_TRUE(run.device->connect());
    run.device->disconnect();
    run.output.valid = true;
    EXPECT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    EXPECT_EQ(run.messages.lines.size(), 1u);
}

}  // namespace

TEST(CodeMastersSourceDeviceTest, EverySourceListensWithoutANamePrefixAndIsNeverLost) {
    expectQuietListener<DirtSourceDevice>();
    expectQuietListener<DirtRallySourceDevice>();
    expectQuietListener<F1SourceDevice>();
    expectQuietListener<F12020SourceDevice>();
    expectQuietListener<F12023SourceDevice>();
}

TEST(CodeMastersSourceDeviceTest, InitBindsToTheProfilesAddressAndPort) {
    // A free port: the system's choice for a moment ago.
    std::uint16_t port;
    {
        Source::UdpSocket probe;
        const std::uint8_t second[4] = {127, 0, 0, 2};
        ASSERT_EQ(probe.open(second, 0), Source::UdpSocket::OpenResult::Bound);
        port = probe.localPort();
    }
    testsupport::CapturingLogger::install();
    testsupport::RecordingSourceLogger messages;
    Source::Profile::SourceProfile_1 profile;
    profile.setDefault();
    profile.address[3] = 2;
    profile.port = port;
    F1SourceDevice device(&messages);
    ASSERT_TRUE(device.init(profile));
    EXPECT_EQ(device.localPort(), port);
    testsupport::UdpTestSender sender;
    ASSERT_TRUE(sender.send("127.0.0.2", port, legacyDatagram(at(1.0f, 10)).bytes));
    ASSERT_TRUE(sender.send("127.0.0.2", port, legacyDatagram(at(1.1f, 12)).bytes));
    ASSERT_TRUE(testsupport::waitForDelivery([&] { return device.hasPendingDatagram(); }));
    Source::SourceOutput output;
    ASSERT_TRUE(device.getOutput(output));
    EXPECT_TRUE(output.valid);

    // The same port again fails to bind.
    F1SourceDevice second(&messages);
    EXPECT_FALSE(second.init(profile));
    EXPECT_EQ(messages.lines.back(), L" Socket initialization failed. Socket error.");
}

TEST(CodeMastersSourceDeviceTest, OfThreeQueuedDatagramsTheLastTwoMakeTheOutput) {
    Running<F12020SourceDevice> run;
    run.send(motionDatagram(f1_2021, at(30.0f, 50)));
    run.send(motionDatagram(f1_2021, at(30.1f, 10)));
    run.send(motionDatagram(f1_2021, at(30.2f, 12)));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.y, -20.0f / 9.81f, 5e-3f);
    // Nothing new in the next tick.
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
}

TEST(CodeMastersSourceDeviceTest, OtherPacketsAndSpectatingAreDroppedOnTheWire) {
    Running<F12023SourceDevice> run;
    run.send(motionDatagram(f1_2023, at(5.0f, 10)));
    run.send(motionDatagram(f1_2023, at(5.1f, 10)));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    testsupport::Datagram lap = motionDatagram(f1_2023, at(5.2f, 10));
    lap.u8(6, 2);
    run.send(lap);
    run.send(motionDatagram(f1_2023, at(5.3f, 10), 255));
    run.send(motionDatagram(f1_2021, at(5.4f, 10)));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
}

TEST(CodeMastersSourceDeviceTest, AnOversizeDatagramIsDroppedWithoutLosingTheSource) {
    Running<DirtSourceDevice> run;
    run.send(legacyDatagram(at(1.00f, 10)));
    run.send(testsupport::Datagram(1500));  // larger than Dirt's 1024-byte buffer
    run.send(legacyDatagram(at(1.01f, 10)));
    ASSERT_TRUE(run.tick());
    EXPECT_TRUE(run.output.valid);
    EXPECT_EQ(run.messages.lines.size(), 1u);
}

TEST(CodeMastersSourceDeviceTest, ConnectStartsANewHistory) {
    Running<F1SourceDevice> run;
    run.send(legacyDatagram(at(1.0f, 10)));
    run.send(legacyDatagram(at(1.1f, 10)));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_TRUE(run.device->connect());
    run.send(legacyDatagram(at(1.2f, 10)));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);  // primes only
    run.send(legacyDatagram(at(1.3f, 10)));
    ASSERT_TRUE(run.tick());
    EXPECT_TRUE(run.output.valid);
}
