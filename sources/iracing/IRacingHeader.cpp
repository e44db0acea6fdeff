#include "sources/iracing/IRacingHeader.h"

#include "sources/udp/ByteReader.h"

namespace Source::IRacing {

namespace {

bool within(std::int64_t offset, std::int64_t length, std::size_t size) {
    return offset >= 0 && length >= 0 && offset + length <= static_cast<std::int64_t>(size);
}

}  // namespace

bool IRacingHeader::read(const std::uint8_t* view, std::size_t size, IRacingHeader& out) {
    ByteReader reader(view, size);
    if (!reader.has(0, IRacingHeader::size))
        return false;
    out.status = reader.u32(statusOffset);
    out.numVars = reader.i32(numVarsOffset);
    out.varHeaderOffset = reader.i32(varHeaderOffsetOffset);
    out.numBuf = reader.i32(numBufOffset);
    out.bufLen = reader.i32(bufLenOffset);
    if (out.numBuf < 1 || out.numBuf > maxBuffers || out.bufLen <= 0)
        return false;
    for (int i = 0; i < maxBuffers; ++i) {
        out.buffers[i].tickCount = reader.i32(varBufOffset + varBufSize * i);
        out.buffers[i].bufOffset = reader.i32(varBufOffset + varBufSize * i + 4);
    }
    for (int i = 0; i < out.numBuf; ++i) {
        if (!within(out.buffers[i].bufOffset, out.bufLen, size))
            return false;
    }
    return within(out.varHeaderOffset, static_cast<std::int64_t>(varHeaderSize) * out.numVars, size);
}

int IRacingHeader::latestBuffer() const {
    int latest = 0;
    for (int i = 1; i < numBuf; ++i) {
        if (buffers[i].tickCount > buffers[latest].tickCount)
            latest = i;
    }
    return latest;
}

}  // namespace Source::IRacing
