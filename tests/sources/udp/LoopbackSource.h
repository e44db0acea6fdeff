#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/util/SharedPointer.h"
#include "sources/factory/SourceIds.h"
#include "sources/interface/SourceDevice.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/UdpSourceDevice.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/sources/udp/UdpTestSender.h"

namespace testsupport {

// A network source made by the factory, listening on 127.0.0.1 at a port of the system's
// choosing, with a sender aimed at it. The factory is passed in, so that this helper does
// not link every source.
class LoopbackSource {
public:
    using Factory = core::util::SharedPointer<Source::SourceDevice> (*)(Source::SourceId, Source::SourceDeviceLogger*);

    LoopbackSource(Factory create, Source::SourceId id)
        : device(create(id, &messages)), udp(dynamic_cast<Source::UdpSourceDevice*>(device.get())) {
        const std::uint8_t loopback[4] = {127, 0, 0, 1};
        opened = udp && udp->openSocket(loopback, 0);
    }

    bool isListening() const { return opened; }
    Source::UdpSourceDevice& source() { return *udp; }

    bool send(const std::vector<std::uint8_t>& bytes) {
        sent = true;
        return sender.send("127.0.0.1", udp->localPort(), bytes);
    }
    bool send(const std::string& text) { return send(std::vector<std::uint8_t>(text.begin(), text.end())); }
    // One tick of the dispatcher after what was sent has arrived.
    bool tick() {
        if (sent) {
            waitForDelivery([this] { return udp->hasPendingDatagram(); });
            sent = false;
        }
        return device->getOutput(output);
    }

    RecordingSourceLogger messages;
    core::util::SharedPointer<Source::SourceDevice> device;
    Source::SourceOutput output;

private:
    Source::UdpSourceDevice* udp;
    UdpTestSender sender;
    bool opened = false;
    bool sent = false;
};

}  // namespace testsupport
