// Feeds sequences of arbitrary datagrams to the F1 2010-19 decoder.
#include "sources/codemasters/F1PacketDecoder.h"
#include "tests/sources/codemasters/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::CodeMasters::F1PacketDecoder decoder;
    Source::SourceOutput output;
    codemastersfuzz::forEachDatagram(
        data, size, 400,
        [&](const std::vector<std::uint8_t>& datagram, std::uint8_t) {
            decoder.accept(datagram.data(), datagram.size());
        },
        [&] {
            decoder.computeOutput(output);
            codemastersfuzz::checkOutput(output);
        });
    return 0;
}
