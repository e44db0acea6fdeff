// Feeds sequences of arbitrary datagrams to Nitro Stunt Racing's decoder.
#include "sources/nitrostuntracing/NSRDatagramDecoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::NitroStuntRacing::NSRDatagramDecoder decoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    fuzzsupport::runDecoder(decoder, data, size, 140);
    return 0;
}
