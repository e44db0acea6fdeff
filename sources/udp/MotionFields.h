#pragma once

#include <cstddef>

#include "core/matrix/GPVector3.h"
#include "sources/udp/ByteReader.h"

namespace Source {

// m/s² times this is G (1 / 9.81 as a float).
constexpr float perG = 0.101936795f;

// Three little-endian floats from offset on: x, y, z of a vector field.
inline core::matrix::GPVector3 readVector3(ByteReader& reader, std::size_t offset) {
    const float x = reader.f32(offset);
    const float y = reader.f32(offset + 4);
    const float z = reader.f32(offset + 8);
    return core::matrix::GPVector3(x, y, z);
}

}  // namespace Source
