// Runs the Falcon BMS decoder over edits of valid flight data, ticking after every edit;
// control byte 2 starts a new history, as a connect does.
#include <cstddef>
#include <cstdint>

#include "sources/falcon/FalconFlightDataDecoder.h"
#include "tests/sources/falcon/FalconImage.h"
#include "tests/sources/gamememory/ViewEditFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> view = falcontest::falconView(falcontest::FalconState{}, 128).bytes;
    auto* decoder = new Source::Falcon::FalconFlightDataDecoder(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    decoder->start();
    gamememoryfuzz::decodeAfterEveryEdit(
        view, data, size,
        [&](const std::uint8_t* bytes, std::size_t length, std::uint8_t control, Source::SourceOutput& out) {
            if (control == 2)
                decoder->start();
            decoder->decode(bytes, length, out);
        });
    delete decoder;
    return 0;
}
