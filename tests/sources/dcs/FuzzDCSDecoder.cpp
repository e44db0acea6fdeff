// Feeds sequences of arbitrary datagrams to the DCS World parser and decoder, on a clock
// that advances 10 ms a tick; a tick in which nothing arrived runs as one without a datagram.
#include "core/filter/PerformanceCounter.h"
#include "sources/dcs/DCSDecoder.h"
#include "tests/support/DatagramFuzz.h"

namespace {

std::int64_t milliseconds = 0;
std::int64_t countMilliseconds() {
    return milliseconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::filter::PerformanceCounter::install(&countMilliseconds, 1000);
    milliseconds = 0;
    Source::DCS::DCSDecoder decoder(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    Source::SourceOutput output;
    bool kept = false;
    fuzzsupport::forEachDatagram(
        data, size, Source::DCS::DCSDecoder::receiveBufferSize,
        [&](const std::vector<std::uint8_t>& datagram, std::uint8_t control) {
            kept = decoder.accept(datagram.data(), datagram.size()) || kept;
            milliseconds += control >> 4;
        },
        [&] {
            milliseconds += 10;
            if (kept)
                decoder.computeOutput(output);
            else
                decoder.computeWithoutDatagram(output);
            kept = false;
            fuzzsupport::checkOutput(output);
        });
    return 0;
}
