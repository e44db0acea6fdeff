// Feeds arbitrary receives to the NoLimits 2 reply decoder, and what it accepts to the maths.
#include "sources/nolimits/NoLimitsMotion.h"
#include "sources/nolimits/NoLimitsTelemetryMessage.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::NoLimits::NoLimitsMotion motion;
    Source::SourceOutput output;
    // Each receive is a length byte (up to 200) and that many bytes.
    while (size > 0) {
        const std::size_t length = data[0] < size - 1 ? data[0] : size - 1;
        Source::NoLimits::NoLimitsSample sample;
        if (Source::NoLimits::NoLimitsTelemetryMessage::decodeReply(data + 1, length, sample)) {
            motion.update(sample, Source::NoLimits::NoLimitsVersion::NoLimits2, output);
            fuzzsupport::checkOutput(output);
        }
        data += 1 + length;
        size -= 1 + length;
    }
    return 0;
}
