#include "engine/firmware/ROMFileStruct.h"

#include "core/log/Log.h"
#include "core/util/FilePath.h"
#include "core/util/FileSystem.h"
#include "engine/firmware/CRC32.h"

namespace Morva {

namespace {

// Big-endian reads from a bounded buffer: each take fails, leaving the value alone, once
// the bytes are used up.
class BigEndianCursor {
public:
    BigEndianCursor(const std::uint8_t* data, std::size_t size) : data(data), size(size), offset(0) {}

    std::size_t position() const { return offset; }

    bool take(std::size_t count, std::uint32_t& value) {
        if (size - offset < count) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value = value << 8 | data[offset + i];
        }
        offset += count;
        return true;
    }

    bool takeBytes(std::size_t count, std::vector<std::uint8_t>& bytes) {
        if (size - offset < count) {
            return false;
        }
        bytes.assign(data + offset, data + offset + count);
        offset += count;
        return true;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

bool readBody(BigEndianCursor& cursor, ROMFileStruct& rom) {
    std::uint32_t vendor = 0;
    std::uint32_t product = 0;
    std::uint32_t count = 0;
    std::vector<std::uint8_t> version;
    if (!cursor.take(2, vendor) || !cursor.take(2, product) || !cursor.takeBytes(3, version) ||
        !cursor.take(2, count)) {
        return false;
    }
    rom.vendorId = static_cast<std::uint16_t>(vendor);
    rom.productId = static_cast<std::uint16_t>(product);
    for (int i = 0; i < 3; ++i) {
        rom.version[i] = version[i];
    }
    // N is a signed word: with its top bit set there are no lines.
    const std::size_t lineCount = (count & 0x8000) != 0 ? 0 : count;
    rom.lines.reserve(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i) {
        ROMFileLine line;
        std::uint32_t dataCount = 0;
        std::uint32_t checksum = 0;
        if (!cursor.take(4, line.address) || !cursor.take(1, dataCount) || !cursor.takeBytes(dataCount, line.data) ||
            !cursor.take(1, checksum)) {
            return false;
        }
        line.checksum = static_cast<std::uint8_t>(checksum);
        rom.lines.push_back(std::move(line));
    }
    return true;
}

}  // namespace

ROMFileStruct::ParseResult ROMFileStruct::parseROMBytes(const std::uint8_t* data, std::size_t size,
                                                        ROMFileStruct& out) {
    out.clear();
    if (data == nullptr) {
        return ParseResult::truncated;
    }
    BigEndianCursor cursor(data, size);
    ROMFileStruct rom;
    if (!readBody(cursor, rom)) {
        return ParseResult::truncated;
    }
    const std::size_t crcOffset = cursor.position();
    std::uint32_t stored = 0;
    if (!cursor.take(crcSize, stored)) {
        return ParseResult::truncated;
    }
    static const CRC32 crc;
    out = std::move(rom);
    return crc.compute(data, crcOffset) == stored ? ParseResult::ok : ParseResult::crcMismatch;
}

bool ROMFileStruct::parseROMFile(const std::wstring& path, ROMFileStruct& out) {
    out.clear();
    core::util::FilePath file(path);
    if (!file.exists()) {
        MORVA_LOG_WARNING("Morva::ROMFileStruct::parseROMFile", "File not found: " << file.toWString());
        return false;
    }
    const std::wstring checked = file.toWString();
    std::string contents;
    switch (core::util::readFileContents(checked, contents, largestFileSize)) {
        case core::util::FileReadResult::ok:
            break;
        case core::util::FileReadResult::openFailed:
            MORVA_LOG_WARNING("Morva::ROMFileStruct::parseROMFile", "Error opening file input stream for: " << checked);
            return false;
        case core::util::FileReadResult::readFailed:
            MORVA_LOG_WARNING("Morva::ROMFileStruct::parseROMFile", "Error reading file: " << checked);
            return false;
    }
    switch (parseROMBytes(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size(), out)) {
        case ParseResult::ok:
            return true;
        case ParseResult::truncated:
            MORVA_LOG_WARNING("Morva::ROMFileStruct::parseROMFile", "Error reading file: " << checked);
            return false;
        case ParseResult::crcMismatch:
            MORVA_LOG_WARNING("Morva::ROMFileStruct::parseROMFile", "CRC error for: " << checked);
            return false;
    }
    return false;
}

bool ROMFileStruct::isProgrammable() const {
    if (lines.empty()) {
        return false;
    }
    for (const ROMFileLine& line : lines) {
        if (!line.isProgrammable()) {
            return false;
        }
    }
    return true;
}

void ROMFileStruct::clear() {
    vendorId = 0;
    productId = 0;
    version[0] = version[1] = version[2] = 0;
    lines.clear();
}

}  // namespace Morva
