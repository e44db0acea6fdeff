#pragma once

#include <cstddef>
#include <cstdint>

namespace Source {

// Reads little-endian fields at byte offsets of a received datagram and never past its
// end, whatever the host's byte order. A read that does not fit yields 0 and marks the
// reader failed, so a decoder may read all its fields and check ok() once.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : bytes(data), length(data ? size : 0) {}

    std::size_t size() const { return length; }
    // True when count bytes from offset lie within the datagram.
    bool has(std::size_t offset, std::size_t count) const { return offset <= length && count <= length - offset; }
    // False once any read did not fit.
    bool ok() const { return !failed; }

    std::uint8_t u8(std::size_t offset);
    std::uint16_t u16(std::size_t offset);
    std::int16_t i16(std::size_t offset);
    std::uint32_t u32(std::size_t offset);
    std::int32_t i32(std::size_t offset);
    std::uint64_t u64(std::size_t offset);
    float f32(std::size_t offset);
    double f64(std::size_t offset);

private:
    // The count bytes at offset as an unsigned little-endian number, or 0 when they do not fit.
    std::uint64_t unsignedAt(std::size_t offset, std::size_t count);

    const std::uint8_t* bytes;
    std::size_t length;
    bool failed = false;
};

}  // namespace Source
