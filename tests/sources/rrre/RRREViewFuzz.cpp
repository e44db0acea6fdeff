// Runs the RaceRoom decoder over edits of a valid view, ticking after every edit with the
// view cut to the length the control byte gives. Every valid output must be finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sources/gamememory/VehicleMaths.h"
#include "sources/rrre/RRRETelemetryDecoder.h"
#include "tests/sources/gamememory/ViewEditFuzz.h"
#include "tests/sources/rrre/RRREImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> view = rrretest::rrreView(rrretest::RRREState{}, 1536).bytes;
    auto* decoder = new Source::RRRE::RRRETelemetryDecoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    auto* output = new Source::SourceOutput;
    gamememoryfuzz::forEachEdit(view, data, size, [&](std::uint8_t control) {
        const std::size_t length = control & 1 ? view.size() : view.size() * control / 256;
        decoder->decode(view.data(), length, *output);
        if (output->valid && !Source::GameMemory::isFinite(*output))
            std::abort();
    });
    delete output;
    delete decoder;
    return 0;
}
