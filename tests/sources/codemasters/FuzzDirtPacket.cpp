// Feeds sequences of arbitrary datagrams to the Dirt and Dirt Rally decoders.
#include "sources/codemasters/DirtPacketDecoder.h"
#include "tests/sources/codemasters/CodeMastersDatagrams.h"
#include "tests/support/DatagramFuzz.h"

using Source::CodeMasters::DirtGame;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    Source::CodeMasters::DirtPacketDecoder decoder((data[0] & 1) ? DirtGame::DirtRally : DirtGame::Dirt,
                                                   codemasterstest::carLever());
    fuzzsupport::runDecoder(decoder, data + 1, size - 1, 400);
    return 0;
}
