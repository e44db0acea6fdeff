#include <gtest/gtest.h>

#include <cstdint>

#include "sources/udp/DecodingUdpSourceDevice.h"
#include "sources/interface/HoldRequest.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/sources/udp/UdpTestSender.h"

namespace {

// A decoder whose datagram 'H' asks for a one-second hold and whose other datagrams do not.
struct HoldingDecoder {
    bool accept(const std::uint8_t* data, std::size_t size) {
        holdAsked = size > 0 && data[0] == 'H';
        return size > 0;
    }
    void computeOutput(Source::SourceOutput& output) {
        Source::beginValidOutput(output);
        if (holdAsked) {
            Source::requestHold(output, 1.0f);
        }
    }
    void reset() {}
    bool holdAsked = false;
};

class HoldingSource : public Source::DecodingUdpSourceDevice<HoldingDecoder> {
public:
    explicit HoldingSource(Source::SourceDeviceLogger* logger)
        : DecodingUdpSourceDevice(logger, 64, L"Test", Source::SocketErrorText::Plain) {}
};

}  // namespace

// Every tick writes hold: a hold asked for by the last datagram is not asked for again on
// the silent ticks after it.
TEST(UdpSourceDeviceTest, AHoldIsAskedForOnlyOnItsOwnTick) {
    testsupport::RecordingSourceLogger logger;
    HoldingSource source(&logger);
    const std::uint8_t loopback[4] = {127, 0, 0, 1};
    ASSERT_TRUE(source.openSocket(loopback, 0));
    testsupport::UdpTestSender sender;
    const std::uint8_t hold[] = {'H'};
    ASSERT_TRUE(sender.send("127.0.0.1", source.localPort(), hold, sizeof hold));
    ASSERT_TRUE(testsupport::waitForDelivery([&] { return source.hasPendingDatagram(); }));

    Source::SourceOutput output;
    ASSERT_TRUE(source.getOutput(output));
    EXPECT_TRUE(output.valid);
    EXPECT_TRUE(output.hold);
    EXPECT_EQ(output.holdTime, 1.0f);
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(source.getOutput(output));
        EXPECT_FALSE(output.valid);
        EXPECT_FALSE(output.hold) << tick;
        EXPECT_EQ(output.holdTime, 0.0f);
    }
}
