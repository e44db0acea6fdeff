#pragma once

#include <cstddef>

#include "core/matrix/GPVector3.h"
#include "sources/udp/ByteReader.h"

namespace Source::GameMemory {

// Three consecutive little-endian floats of a view as x, y and z (w 0).
core::matrix::GPVector3 floatsAt(ByteReader& reader, std::size_t offset);

}  // namespace Source::GameMemory
