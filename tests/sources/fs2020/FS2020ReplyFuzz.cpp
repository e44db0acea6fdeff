// Treats arbitrary bytes as a run of telemetry replies from the bridge: each reply that passes
// the check is turned into an output, as the FS2020 source does, and a valid output must be
// finite.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/filter/PerformanceCounter.h"
#include "core/records/FS2020BridgeCommand.h"
#include "sources/fs2020/FS2020Reply.h"
#include "sources/fsx/AircraftMotion.h"
#include "tests/support/DatagramFuzz.h"

namespace {

std::int64_t fakeCount = 0;
std::int64_t readFakeCount() {
    return fakeCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::filter::PerformanceCounter::install(&readFakeCount, 1000);
    fakeCount = 0;
    auto motion = std::make_unique<Source::FSX::AircraftMotion>(
        Source::FSX::AircraftMotion::Settings{false, -1.0f, "fuzz"}, core::matrix::GPVector3(0.0f, -0.25f, 0.97f),
        std::make_unique<Source::FSX::LeastSquaresRotationDifferentiator>());
    auto output = std::make_unique<Source::SourceOutput>();
    // Each reply: one byte of length (scaled so that 152 is reachable) and one of time step.
    while (size >= 2) {
        const std::size_t wanted = data[0] * 2u % 161u;
        fakeCount += data[1];
        data += 2;
        size -= 2;
        const std::size_t length = wanted < size ? wanted : size;
        const std::vector<std::uint8_t> block(data, data + length);
        data += length;
        size -= length;
        std::int32_t code = 0;
        if (Source::FS2020::FS2020Reply::check(block.empty() ? nullptr : block.data(), static_cast<unsigned>(length), 2,
                                               sizeof(FS2020TelemetryReply),
                                               code) != Source::FS2020::FS2020Reply::Check::ok) {
            continue;
        }
        FS2020TelemetryReply reply;
        std::memcpy(static_cast<void*>(&reply), block.data(), sizeof reply);
        if (reply.running == 0 || reply.paused != 0) {
            motion->pause(*output);
            continue;
        }
        motion->produce(reply.telemetry, reply.newData != 0, *output);
        fuzzsupport::checkOutput(*output);
    }
    core::filter::PerformanceCounter::install(nullptr, 0);
    return 0;
}
