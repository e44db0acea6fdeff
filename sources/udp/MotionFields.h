#pragma once

#include <cstddef>

#include "core/matrix/GPVector3.h"
#include "sources/udp/ByteReader.h"

namespace Source {

// Three little-endian floats from offset on: x, y, z of a vector field.
inline core::matrix::GPVector3 readVector3(ByteReader& reader, std::size_t offset) {
    const float x = reader.f32(offset);
    const float y = reader.f32(offset + 4);
    const float z = reader.f32(offset + 8);
    return core::matrix::GPVector3(x, y, z);
}

}  // namespace Source
