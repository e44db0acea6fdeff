// Feeds sequences of arbitrary physics pages to the Assetto Corsa decoder, one page a tick;
// the control byte's second bit says whether the game is in live driving.
#include "core/util/Clock.h"
#include "sources/assettocorsa/AssettoCorsaPageDecoder.h"
#include "tests/support/DatagramFuzz.h"

namespace {

std::int64_t steadyCount() {
    static std::int64_t count = 0;
    return count += 10;  // one tick of 10 ms per reading
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::util::Clock::install(&steadyCount, 1000);
    Source::AssettoCorsa::AssettoCorsaPageDecoder decoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    Source::SourceOutput output;
    const std::uint8_t live[8] = {0, 0, 0, 0, 2, 0, 0, 0};
    const std::uint8_t off[8] = {};
    fuzzsupport::forEachDatagram(
        data, size, 700,
        [&](const std::vector<std::uint8_t>& page, std::uint8_t control) {
            decoder.computeOutput((control & 2) ? off : live, sizeof live, page.data(), page.size(), output);
            fuzzsupport::checkOutput(output);
        },
        [] {});
    return 0;
}
