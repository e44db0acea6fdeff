// Feeds arbitrary bytes to the X-Plane decoder as a run of datagrams and ticks: each
// chunk starts with one byte giving its length (up to 255, so longer than a record too).
// Every valid output must be finite.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sources/xplane/XPlaneTelemetryDecoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* decoder = new Source::XPlane::XPlaneTelemetryDecoder(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    auto* out = new Source::SourceOutput;
    decoder->reset();
    double now = 0.0;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = data[at++];
        const std::size_t n = length < size - at ? length : size - at;
        decoder->receive(data + at, n, now);
        at += n;
        if (length % 2 == 0) {
            decoder->produce(*out, now);
            fuzzsupport::checkOutput(*out);
            now += 0.01 * (length % 7);
        }
    }
    decoder->produce(*out, now + 2.0);
    fuzzsupport::checkOutput(*out);
    delete out;
    delete decoder;
    return 0;
}
