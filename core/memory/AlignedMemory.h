#pragma once

#include <cstddef>

namespace core::memory {

// Memory on an alignment boundary (a power of two), for objects holding SSE vectors.
// The raw block's address is kept in the pointer-sized slot just below the result.
void* alignedMalloc(std::size_t size, std::size_t alignment);
// Null is ignored.
void alignedFree(void* p);

}  // namespace core::memory
