// Feeds sequences of arbitrary datagrams to the Forza decoder.
#include "sources/forza/ForzaDatagramDecoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::Forza::ForzaDatagramDecoder decoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    fuzzsupport::runDecoder(decoder, data, size, 400);
    return 0;
}
