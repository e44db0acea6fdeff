// Runs the Simbin decoder (the first input byte chooses GTR2's outputs or RACE 07's) over
// edits of a valid record, ticking after every edit; control byte 2 starts a new history.
#include <cstddef>
#include <cstdint>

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
    gamememoryfuzz::decodeAfterEveryEdit(
        view, data + 1, size - 1,
        [&](const std::uint8_t* bytes, std::size_t length, std::uint8_t control, Source::SourceOutput& out) {
            if (control == 2)
                decoder->reset();
            decoder->decode(bytes, length, out);
        });
    delete decoder;
    return 0;
}
