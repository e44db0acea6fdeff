// Runs the Project CARS decoder over edits of a version 5 or version 9 view (the first input
// byte chooses), ticking after every edit and starting afresh when the decoder reports the
// game gone or its layout changed. Every valid output must be finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sources/gamememory/VehicleMaths.h"
#include "sources/pcars/PCarsTelemetryDecoder.h"
#include "tests/sources/gamememory/ViewEditFuzz.h"
#include "tests/sources/pcars/PCarsImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Source::PCars::PCarsLayout;
    using Source::PCars::PCarsTelemetryDecoder;
    if (size == 0)
        return 0;
    pcarstest::PCarsState state;
    state.version = data[0] & 1 ? 9 : 5;
    std::vector<std::uint8_t> view = pcarstest::pcarsView(state).bytes;
    auto* decoder = new PCarsTelemetryDecoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    auto* output = new Source::SourceOutput;
    const PCarsLayout* layout = PCarsLayout::find(view.data(), view.size());
    decoder->start(*layout);
    gamememoryfuzz::forEachEdit(view, data + 1, size - 1, [&](std::uint8_t control) {
        // A view as short as the control byte says, down to nothing.
        const std::size_t length = control & 1 ? view.size() : view.size() * control / 256;
        if (layout == nullptr) {
            layout = PCarsLayout::find(view.data(), length);
            if (layout != nullptr)
                decoder->start(*layout);
            return;
        }
        if (decoder->decode(view.data(), length, *output) != PCarsTelemetryDecoder::Tick::Output)
            layout = nullptr;
        else if (output->valid && !Source::GameMemory::isFinite(*output))
            std::abort();
    });
    delete output;
    delete decoder;
    return 0;
}
