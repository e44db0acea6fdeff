// Feeds sequences of arbitrary datagrams to the Condor parser and decoder; a tick in which
// nothing was kept runs as one without a datagram.
#include "sources/condor/CondorDecoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::Condor::CondorDecoder decoder(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    Source::SourceOutput output;
    bool kept = false;
    fuzzsupport::forEachDatagram(
        data, size, 1024,
        [&](const std::vector<std::uint8_t>& datagram, std::uint8_t) {
            kept = decoder.accept(datagram.data(), datagram.size()) || kept;
        },
        [&] {
            if (kept)
                decoder.computeOutput(output);
            else
                decoder.computeWithoutDatagram(output);
            kept = false;
            fuzzsupport::checkOutput(output);
        });
    return 0;
}
