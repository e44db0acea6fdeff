// Runs the Project CARS decoder over edits of a version 5 or version 9 view (the first input
// byte chooses), ticking after every edit and looking for a layout afresh when the decoder
// reports the game gone or its layout changed.
#include <cstddef>
#include <cstdint>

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
    const PCarsLayout* layout = PCarsLayout::find(view.data(), view.size());
    decoder->start(*layout);
    gamememoryfuzz::decodeAfterEveryEdit(
        view, data + 1, size - 1,
        [&](const std::uint8_t* bytes, std::size_t length, std::uint8_t, Source::SourceOutput& out) {
            if (layout == nullptr) {
                layout = PCarsLayout::find(bytes, length);
                if (layout != nullptr)
                    decoder->start(*layout);
            } else if (decoder->decode(bytes, length, out) != PCarsTelemetryDecoder::Tick::Output) {
                layout = nullptr;
            }
        });
    delete decoder;
    return 0;
}
