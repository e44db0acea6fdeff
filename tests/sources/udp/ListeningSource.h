#pragma once

#include <cstdint>
#include <memory>

#include "sources/interface/SourceOutput.h"
#include "tests/sources/udp/Datagram.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/sources/udp/UdpTestSender.h"

namespace testsupport {

// A network source listening on 127.0.0.1 at a port of the system's choosing, a sender aimed
// at it, and the record its ticks fill. Device is a UdpSourceDevice with a (logger)
// constructor; anything the device reads when it is built (the performance counter) must be
// set up before this object.
template <typename Device>
class ListeningSource {
public:
    ListeningSource() : device(new Device(&messages)) {
        const std::uint8_t loopback[4] = {127, 0, 0, 1};
        listening = device->openSocket(loopback, 0);
    }

    bool send(const Datagram& d) { return sender.send("127.0.0.1", device->localPort(), d.bytes); }
    // One tick of the dispatcher, once what was sent has reached the socket.
    bool tick() {
        waitForDelivery();
        return device->getOutput(output);
    }

    RecordingSourceLogger messages;
    std::unique_ptr<Device> device;
    UdpTestSender sender;
    Source::SourceOutput output;
    bool listening = false;
};

}  // namespace testsupport
