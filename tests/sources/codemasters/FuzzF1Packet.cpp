// Feeds sequences of arbitrary datagrams to the F1 2010-19 decoder.
#include "sources/codemasters/F1PacketDecoder.h"
#include "tests/sources/codemasters/CodeMastersDatagrams.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::CodeMasters::F1PacketDecoder decoder(codemasterstest::carLever());
    fuzzsupport::runDecoder(decoder, data, size, 400);
    return 0;
}
