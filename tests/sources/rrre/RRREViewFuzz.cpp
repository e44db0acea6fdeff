// Runs the RaceRoom decoder over edits of a valid view, ticking after every edit.
#include <cstddef>
#include <cstdint>

#include "sources/rrre/RRRETelemetryDecoder.h"
#include "tests/sources/gamememory/ViewEditFuzz.h"
#include "tests/sources/rrre/RRREImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> view = rrretest::rrreView(rrretest::RRREState{}, 1536).bytes;
    auto* decoder = new Source::RRRE::RRRETelemetryDecoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    gamememoryfuzz::decodeAfterEveryEdit(
        view, data, size, [&](const std::uint8_t* bytes, std::size_t length, std::uint8_t, Source::SourceOutput& out) {
            decoder->decode(bytes, length, out);
        });
    delete decoder;
    return 0;
}
