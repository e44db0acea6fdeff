// Feeds the KartKraft decoder the input as one message in three ticks, then as a sequence
// of arbitrary datagrams. The first path lets flatc's messages seed the reader.
#include "sources/kartkraft/KKDecoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::matrix::GPVector3 lever(0.0f, 0.8f, 0.6f);
    {
        Source::KK::KKDecoder decoder(lever);
        Source::SourceOutput output;
        for (int i = 0; i < 3; ++i) {
            decoder.accept(data, size);
            decoder.computeOutput(output);
            fuzzsupport::checkOutput(output);
        }
    }
    Source::KK::KKDecoder decoder(lever);
    fuzzsupport::runDecoder(decoder, data, size, 1024);
    return 0;
}
