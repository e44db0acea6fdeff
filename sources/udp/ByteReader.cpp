#include "sources/udp/ByteReader.h"

#include <cstring>

namespace Source {

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE single and double precision");

std::uint64_t ByteReader::unsignedAt(std::size_t offset, std::size_t count) {
    if (!has(offset, count)) {
        failed = true;
        return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = count; i > 0; --i)
        value = (value << 8) | bytes[offset + i - 1];
    return value;
}

std::uint8_t ByteReader::u8(std::size_t offset) {
    return static_cast<std::uint8_t>(unsignedAt(offset, 1));
}

std::uint16_t ByteReader::u16(std::size_t offset) {
    return static_cast<std::uint16_t>(unsignedAt(offset, 2));
}

std::int16_t ByteReader::i16(std::size_t offset) {
    const std::uint16_t raw = u16(offset);
    std::int16_t value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

std::uint32_t ByteReader::u32(std::size_t offset) {
    return static_cast<std::uint32_t>(unsignedAt(offset, 4));
}

std::int32_t ByteReader::i32(std::size_t offset) {
    const std::uint32_t raw = u32(offset);
    std::int32_t value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

std::uint64_t ByteReader::u64(std::size_t offset) {
    return unsignedAt(offset, 8);
}

float ByteReader::f32(std::size_t offset) {
    const std::uint32_t raw = u32(offset);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

double ByteReader::f64(std::size_t offset) {
    const std::uint64_t raw = u64(offset);
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

}  // namespace Source
