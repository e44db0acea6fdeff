#include "tests/engine/firmware/RomBuilder.h"

#include <fstream>
#include <iterator>

namespace romtest {

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

}  // namespace

std::uint32_t bitwiseCrc32(const std::uint8_t* bytes, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            const std::uint32_t mask = 0u - (crc & 1u);
            crc = (crc >> 1) ^ (0xEDB88320u & mask);
        }
    }
    return ~crc;
}

RomBuilder& RomBuilder::ids(std::uint16_t vendor, std::uint16_t product) {
    vendorId = vendor;
    productId = product;
    return *this;
}

RomBuilder& RomBuilder::version(std::uint8_t major, std::uint8_t minor, std::uint8_t build) {
    versionBytes[0] = major;
    versionBytes[1] = minor;
    versionBytes[2] = build;
    return *this;
}

RomBuilder& RomBuilder::line(std::uint32_t address, std::vector<std::uint8_t> data, std::uint8_t checksum) {
    lines.push_back(Line{address, std::move(data), checksum});
    return *this;
}

RomBuilder& RomBuilder::countWord(std::uint16_t word) {
    countGiven = true;
    count = word;
    return *this;
}

std::vector<std::uint8_t> RomBuilder::withoutCrc() const {
    std::vector<std::uint8_t> out;
    putBigEndian(out, vendorId, 2);
    putBigEndian(out, productId, 2);
    out.insert(out.end(), versionBytes, versionBytes + 3);
    putBigEndian(out, countGiven ? count : static_cast<std::uint16_t>(lines.size()), 2);
    for (const Line& line : lines) {
        putBigEndian(out, line.address, 4);
        out.push_back(static_cast<std::uint8_t>(line.data.size()));
        out.insert(out.end(), line.data.begin(), line.data.end());
        out.push_back(line.checksum);
    }
    return out;
}

std::vector<std::uint8_t> RomBuilder::bytes() const {
    std::vector<std::uint8_t> out = withoutCrc();
    putBigEndian(out, bitwiseCrc32(out.data(), out.size()), 4);
    return out;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace romtest
