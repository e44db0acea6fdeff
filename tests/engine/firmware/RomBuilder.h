#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace romtest {

// The CRC-32 of zlib, bit by bit: the tests' own, independent of the program's table.
std::uint32_t bitwiseCrc32(const std::uint8_t* bytes, std::size_t length);

// Writes ROM file bytes as the format lays them out: header, lines, then the CRC of
// everything before it, all big-endian.
class RomBuilder {
public:
    RomBuilder& ids(std::uint16_t vendor, std::uint16_t product);
    RomBuilder& version(std::uint8_t major, std::uint8_t minor, std::uint8_t build);
    RomBuilder& line(std::uint32_t address, std::vector<std::uint8_t> data, std::uint8_t checksum);
    // The line-count word as written, in place of the number of lines given.
    RomBuilder& countWord(std::uint16_t word);

    std::vector<std::uint8_t> withoutCrc() const;
    std::vector<std::uint8_t> bytes() const;

private:
    struct Line {
        std::uint32_t address;
        std::vector<std::uint8_t> data;
        std::uint8_t checksum;
    };
    std::uint16_t vendorId = 0x04D8;
    std::uint16_t productId = 0xFD51;
    std::uint8_t versionBytes[3] = {1, 2, 3};
    std::vector<Line> lines;
    bool countGiven = false;
    std::uint16_t count = 0;
};

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readFile(const std::string& path);

}  // namespace romtest
