#pragma once

#include <cstddef>
#include <cstdint>

namespace Source::IRacing {

// The simulator's telemetry header at the start of its mapping, with the checks that make
// every offset and count in it safe to follow within a view of a given size.
struct IRacingHeader {
    static constexpr std::size_t statusOffset = 4;
    static constexpr std::size_t numVarsOffset = 24;
    static constexpr std::size_t varHeaderOffsetOffset = 28;
    static constexpr std::size_t numBufOffset = 32;
    static constexpr std::size_t bufLenOffset = 36;
    static constexpr std::size_t varBufOffset = 48;
    static constexpr std::size_t varBufSize = 16;  // tickCount at 0, bufOffset at 4
    static constexpr int maxBuffers = 4;
    static constexpr std::size_t size = varBufOffset + varBufSize * maxBuffers;

    // One variable header of the table at varHeaderOffset.
    static constexpr std::size_t varHeaderSize = 144;
    static constexpr std::size_t varOffsetOffset = 4;
    static constexpr std::size_t varNameOffset = 16;
    static constexpr std::size_t varNameLength = 32;

    static constexpr std::uint32_t statusConnected = 1;

    struct Buffer {
        std::int32_t tickCount = 0;
        std::int32_t bufOffset = 0;
    };

    std::uint32_t status = 0;
    std::int32_t numVars = 0;
    std::int32_t varHeaderOffset = 0;
    std::int32_t numBuf = 0;
    std::int32_t bufLen = 0;
    Buffer buffers[maxBuffers];

    // Reads the header of a view of size bytes. False, with out unspecified, when the view
    // is too small for it, numBuf is not 1 to 4, bufLen is not positive, a used buffer or
    // the variable table does not lie within the view; sums are formed in 64 bits.
    static bool read(const std::uint8_t* view, std::size_t size, IRacingHeader& out);

    bool isConnected() const { return (status & statusConnected) != 0; }
    // The index of the used buffer with the highest tick count.
    int latestBuffer() const;
};

}  // namespace Source::IRacing
