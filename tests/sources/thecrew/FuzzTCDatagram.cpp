// Feeds sequences of arbitrary datagrams to The Crew's decoder.
#include "sources/thecrew/TCDatagramDecoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::TheCrew::TCDatagramDecoder decoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    fuzzsupport::runDecoder(decoder, data, size, 100);
    return 0;
}
