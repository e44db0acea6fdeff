// Feeds sequences of arbitrary datagrams to the BeamNG.drive decoder; an odd second control
// bit gives a datagram the "BNG1" tag, so that most of them reach the decoding.
#include <cstring>

#include "core/util/Clock.h"
#include "sources/beamng/BeamNGPacketDecoder.h"
#include "tests/support/DatagramFuzz.h"

namespace {

std::int64_t steadyCount() {
    static std::int64_t count = 0;
    return count += 10;  // one tick of 10 ms per reading
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::util::Clock::install(&steadyCount, 1000);
    Source::BeamNG::BeamNGPacketDecoder decoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    Source::SourceOutput output;
    fuzzsupport::forEachDatagram(
        data, size, 200,
        [&](std::vector<std::uint8_t>& datagram, std::uint8_t control) {
            if ((control & 2) && datagram.size() >= 4)
                std::memcpy(datagram.data(), "BNG1", 4);
            decoder.accept(datagram.data(), datagram.size());
        },
        [&] {
            decoder.computeOutput(output);
            fuzzsupport::checkOutput(output);
        });
    return 0;
}
