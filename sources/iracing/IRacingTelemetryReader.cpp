#include "sources/iracing/IRacingTelemetryReader.h"

#include <cmath>
#include <cstring>

#include "core/filter/PerformanceCounter.h"
#include "sources/udp/ByteReader.h"

namespace Source::IRacing {

IRacingTelemetryReader::IRacingTelemetryReader()
    : copy([](std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
          std::memcpy(destination, source, count);
      }) {}

std::int64_t IRacingTelemetryReader::wholeSeconds() {
    return static_cast<std::int64_t>(std::floor(core::filter::PerformanceCounter::seconds()));
}

bool IRacingTelemetryReader::attach(const std::uint8_t* view, std::size_t size) {
    attached = false;
    buffer.clear();
    IRacingHeader header;
    if (!IRacingHeader::read(view, size, header))
        return false;
    bufLen = header.bufLen;
    buffer.assign(static_cast<std::size_t>(bufLen), 0);
    attached = true;
    return true;
}

void IRacingTelemetryReader::detach() {
    attached = false;
    bufLen = 0;
    lastTickCount = noTick;
    buffer.clear();
    buffer.shrink_to_fit();
}

IRacingTelemetryReader::Fetch IRacingTelemetryReader::fetch(const std::uint8_t* view, std::size_t size) {
    if (!attached)
        return Fetch::NoData;
    ByteReader reader(view, size);
    // The buffer was sized by the length of attach: a copy of any other length cannot be
    // taken, so the layout counts as gone and the source connects afresh.
    if (reader.i32(IRacingHeader::bufLenOffset) != bufLen && reader.ok())
        return Fetch::Lost;
    IRacingHeader header;
    if (!IRacingHeader::read(view, size, header))
        return Fetch::NoData;
    if (!header.isConnected()) {
        lastTickCount = noTick;
        return Fetch::NoData;
    }
    const int latest = header.latestBuffer();
    const std::size_t tickOffset = IRacingHeader::varBufOffset + IRacingHeader::varBufSize * latest;
    const std::size_t from = static_cast<std::size_t>(header.buffers[latest].bufOffset);
    std::int32_t tickCount = header.buffers[latest].tickCount;
    if (tickCount > lastTickCount) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            copy(buffer.data(), view + from, buffer.size());
            const std::int32_t after = reader.i32(tickOffset);
            if (after == tickCount) {
                lastTickCount = tickCount;
                lastDataSecond = wholeSeconds();
                return Fetch::NewData;
            }
            tickCount = after;
            if (tickCount <= lastTickCount)
                break;
        }
        return Fetch::NoData;
    }
    if (tickCount < lastTickCount)
        lastTickCount = tickCount;
    return Fetch::NoData;
}

std::int32_t IRacingTelemetryReader::variableOffset(const std::uint8_t* view, std::size_t size, const char* name,
                                                    std::size_t readSize) const {
    IRacingHeader header;
    if (!attached || !IRacingHeader::read(view, size, header))
        return -1;
    ByteReader reader(view, size);
    for (std::int32_t i = 0; i < header.numVars; ++i) {
        const std::size_t entry = static_cast<std::size_t>(header.varHeaderOffset) +
                                  IRacingHeader::varHeaderSize * static_cast<std::size_t>(i);
        const char* field = reinterpret_cast<const char*>(view + entry + IRacingHeader::varNameOffset);
        if (std::strncmp(name, field, IRacingHeader::varNameLength) != 0)
            continue;
        const std::int64_t offset = reader.i32(entry + IRacingHeader::varOffsetOffset);
        if (offset < 0 || offset + static_cast<std::int64_t>(readSize) > bufLen)
            return -1;
        return static_cast<std::int32_t>(offset);
    }
    return -1;
}

bool IRacingTelemetryReader::isLive(const std::uint8_t* view, std::size_t size) const {
    ByteReader reader(view, size);
    const std::uint32_t status = reader.u32(IRacingHeader::statusOffset);
    return attached && reader.ok() && (status & IRacingHeader::statusConnected) != 0 &&
           wholeSeconds() - lastDataSecond < silenceLimitSeconds;
}

}  // namespace Source::IRacing
