// Runs the iRacing source's reading of the simulator's view over a sequence of snapshots of
// the whole view (header, variable table, buffers): edits of a valid view, each followed by
// a control byte that says whether the source ticks (bit 0), attaches afresh (bit 1), the
// simulator raises its tick count (bit 2) and how far the clock moves (the rest, seconds).
// Every valid output must be finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/filter/PerformanceCounter.h"
#include "sources/iracing/IRacingTelemetryDecoder.h"
#include "sources/iracing/IRacingTelemetryReader.h"
#include "tests/sources/gamememory/ViewEditFuzz.h"
#include "tests/sources/iracing/IRacingImage.h"

namespace {

std::int64_t clockCount = 0;
std::int64_t fuzzCount() {
    return clockCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Source::IRacing::IRacingTelemetryReader;
    core::filter::PerformanceCounter::install(&fuzzCount, 1);
    clockCount = 0;
    iracingtest::IRacingImage image;
    image.sample(0, 1, iracingtest::IRacingSample{});
    auto* reader = new IRacingTelemetryReader;
    auto* decoder = new Source::IRacing::IRacingTelemetryDecoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    auto* output = new Source::SourceOutput;
    bool located = false;
    std::int32_t simulatorTick = 1;
    auto attach = [&] {
        located = reader->attach(image.data(), image.size()) && decoder->locate(*reader, image.data(), image.size());
    };
    attach();
    gamememoryfuzz::forEachEdit(image.view.bytes, data, size, [&](std::uint8_t control) {
        clockCount += control >> 3;
        if (control & 4) {
            ++simulatorTick;
            image.tick(simulatorTick % 3, simulatorTick);
        }
        if (control & 2)
            attach();
        if (!(control & 1) || !located)
            return;
        const IRacingTelemetryReader::Fetch fetched = reader->fetch(image.data(), image.size());
        if (fetched == IRacingTelemetryReader::Fetch::NewData) {
            // A copy always has the buffer length the view states.
            std::int32_t bufLen;
            std::memcpy(&bufLen, image.data() + 36, sizeof bufLen);
            if (reader->data().size() != static_cast<std::size_t>(bufLen))
                std::abort();
            decoder->takeSample(reader->data());
        }
        if (fetched == IRacingTelemetryReader::Fetch::Lost || !reader->isLive(image.data(), image.size()))
            attach();
        decoder->computeOutput(*output);
        fuzzsupport::checkOutput(*output);
    });
    delete output;
    delete decoder;
    delete reader;
    core::filter::PerformanceCounter::install(nullptr, 0);
    return 0;
}
