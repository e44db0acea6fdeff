#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/firmware/ROMFileLine.h"

namespace Morva {

// A firmware ROM file. On disk, big-endian: vendor id (2), product id (2), version (3),
// the number of lines N (2, signed: 0 or negative means none), the N lines (address 4,
// count n 1, n data bytes, checksum 1), then the CRC-32 of every byte before it (4).
// Bytes after the CRC are ignored.
struct ROMFileStruct {
    static constexpr std::size_t headerSize = 9;
    static constexpr std::size_t crcSize = 4;
    static constexpr std::size_t largestLineSize = 4 + 1 + 255 + 1;
    static constexpr std::size_t largestLineCount = 32767;
    // No ROM is longer: the reader never reads more of a file than this.
    static constexpr std::size_t largestFileSize = headerSize + largestLineCount * largestLineSize + crcSize;

    enum class ParseResult { ok, truncated, crcMismatch };

    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint8_t version[3] = {0, 0, 0};
    std::vector<ROMFileLine> lines;

    // Reads and checks the file ('/' or '\' separators; a relative path is taken from the
    // executable's folder) into out, which is cleared first. False, with a warning in the
    // log, when it is missing, cannot be read, ends early or fails its CRC; after a CRC
    // failure out still holds what was read.
    static bool parseROMFile(const std::wstring& path, ROMFileStruct& out);
    // The same on bytes in memory, without logging. out is cleared first and stays empty
    // when the bytes end early.
    static ParseResult parseROMBytes(const std::uint8_t* data, std::size_t size, ROMFileStruct& out);

    // True when there is a line and the boot loader can take every one of them.
    bool isProgrammable() const;
    void clear();
};

}  // namespace Morva
