#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

// A vector field of a test record, zero unless given.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Test datagrams written byte by byte at the offsets of a published format, little-endian,
// independently of any decoder's own structures.
class Datagram {
public:
    explicit Datagram(std::size_t size) : bytes(size, 0) {}

    Datagram& u8(std::size_t offset, std::uint8_t value) {
        bytes.at(offset) = value;
        return *this;
    }
    Datagram& u16(std::size_t offset, std::uint16_t value) { return little(offset, value, 2); }
    Datagram& i16(std::size_t offset, std::int16_t value) {
        return little(offset, static_cast<std::uint16_t>(value), 2);
    }
    Datagram& u32(std::size_t offset, std::uint32_t value) { return little(offset, value, 4); }
    Datagram& i32(std::size_t offset, std::int32_t value) {
        return little(offset, static_cast<std::uint32_t>(value), 4);
    }
    Datagram& f32(std::size_t offset, float value) {
        std::uint32_t raw;
        std::memcpy(&raw, &value, 4);
        return little(offset, raw, 4);
    }
    Datagram& f64(std::size_t offset, double value) {
        std::uint64_t raw;
        std::memcpy(&raw, &value, 8);
        return little(offset, raw, 8);
    }

    // Three floats x, y, z from offset on.
    Datagram& vec3(std::size_t offset, float x, float y, float z) {
        return f32(offset, x).f32(offset + 4, y).f32(offset + 8, z);
    }
    Datagram& vec3(std::size_t offset, const Vec3& v) { return vec3(offset, v.x, v.y, v.z); }

    const std::uint8_t* data() const { return bytes.data(); }
    std::size_t size() const { return bytes.size(); }

    std::vector<std::uint8_t> bytes;

private:
    Datagram& little(std::size_t offset, std::uint64_t value, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }
};

}  // namespace testsupport
