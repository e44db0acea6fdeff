// Feeds sequences of arbitrary datagrams to the IL-2 Great Battles decoder.
#include "sources/il2/IL2Decoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::IL2::IL2Decoder decoder(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    fuzzsupport::runDecoder(decoder, data, size, 64);
    return 0;
}
