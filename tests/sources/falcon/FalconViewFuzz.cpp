// Runs the Falcon BMS decoder over edits of valid flight data, ticking after every edit with
// the view cut to the length the control byte gives. Every valid output must be finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sources/falcon/FalconFlightDataDecoder.h"
#include "sources/gamememory/VehicleMaths.h"
#include "tests/sources/falcon/FalconImage.h"
#include "tests/sources/gamememory/ViewEditFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> view = falcontest::falconView(falcontest::FalconState{}, 128).bytes;
    auto* decoder = new Source::Falcon::FalconFlightDataDecoder(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    auto* output = new Source::SourceOutput;
    decoder->start();
    gamememoryfuzz::forEachEdit(view, data, size, [&](std::uint8_t control) {
        const std::size_t length = control & 1 ? view.size() : view.size() * control / 256;
        if (control == 2)
            decoder->start();
        decoder->decode(view.data(), length, *output);
        if (output->valid && !Source::GameMemory::isFinite(*output))
            std::abort();
    });
    delete output;
    delete decoder;
    return 0;
}
