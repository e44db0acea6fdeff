// Runs the Simbin decoder (the first input byte chooses GTR2's outputs or RACE 07's) over
// edits of a valid record, ticking after every edit with the view cut to the length the
// control byte gives. Every valid output must be finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sources/gamememory/VehicleMaths.h"
#include "sources/simbin/SimbinTelemetryDecoder.h"
#include "tests/sources/gamememory/ViewEditFuzz.h"
#include "tests/sources/simbin/SimbinImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Source::Simbin::SimbinTelemetryDecoder;
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> view = simbintest::simbinView(simbintest::SimbinState{}, 256).bytes;
    auto* decoder = new SimbinTelemetryDecoder(
        data[0] & 1 ? SimbinTelemetryDecoder::Outputs::WithRotation : SimbinTelemetryDecoder::Outputs::AccelerationOnly,
        core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    auto* output = new Source::SourceOutput;
    gamememoryfuzz::forEachEdit(view, data + 1, size - 1, [&](std::uint8_t control) {
        const std::size_t length = control & 1 ? view.size() : view.size() * control / 256;
        if (control == 2)
            decoder->reset();
        decoder->decode(view.data(), length, *output);
        if (output->valid && !Source::GameMemory::isFinite(*output))
            std::abort();
    });
    delete output;
    delete decoder;
    return 0;
}
