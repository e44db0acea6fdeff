#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/memory/AlignedMemory.h"

TEST(AlignedMemory, ResultIsAlignedAndWholeBlockUsable) {
    for (std::size_t alignment : {8u, 16u, 32u, 64u}) {
        for (std::size_t size : {1u, 15u, 16u, 100u, 4096u}) {
            void* p = core::memory::alignedMalloc(size, alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u);
            std::memset(p, 0xAB, size);  // the sanitizers catch an overrun here
            core::memory::alignedFree(p);
        }
    }
    core::memory::alignedFree(nullptr);
}

TEST(AlignedMemory, ASizeTheHeapCannotGiveIsNull) {
    // A size that wraps when the alignment's room is added must not give a short block.
    EXPECT_EQ(core::memory::alignedMalloc(SIZE_MAX - 4, 16), nullptr);
#ifdef _WIN32
    // Out of memory (the sanitizers of the native build stop at such a request instead).
    EXPECT_EQ(core::memory::alignedMalloc(SIZE_MAX / 2, 16), nullptr);
#endif
}
