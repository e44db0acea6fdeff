#include "core/memory/MappedView.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/memory/KernelHandle.h"

using core::memory::KernelHandle;
using core::memory::MappedView;

namespace {

constexpr DWORD mappingBytes = 4096;

struct Mapping {
    KernelHandle handle{CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, mappingBytes, nullptr)};
    void* map() const { return MapViewOfFile(handle.get(), FILE_MAP_ALL_ACCESS, 0, 0, mappingBytes); }
};

bool isMapped(const void* address) {
    MEMORY_BASIC_INFORMATION info{};
    return VirtualQuery(address, &info, sizeof info) != 0 && info.State != MEM_FREE;
}

}  // namespace

TEST(MappedView, UnmapsWhenDestroyedOrReplaced) {
    const Mapping mapping;
    ASSERT_TRUE(mapping.handle);
    void* first = mapping.map();
    void* second = mapping.map();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    {
        MappedView view(first);
        ASSERT_TRUE(view);
        EXPECT_EQ(view.get(), first);
        EXPECT_EQ(view.data(), static_cast<unsigned char*>(first));
        view.data()[0] = 7;
        EXPECT_EQ(static_cast<unsigned char*>(second)[0], 7);  // both views show the same page
        EXPECT_TRUE(view.reset(second));
        EXPECT_FALSE(isMapped(first));
        EXPECT_TRUE(isMapped(second));
    }
    EXPECT_FALSE(isMapped(second));
}

TEST(MappedView, MoveHandsOverAndReleaseGivesUpWithoutUnmapping) {
    const Mapping mapping;
    void* address = mapping.map();
    MappedView first(address);
    MappedView second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.data(), nullptr);

    MappedView third(mapping.map());
    void* replaced = third.get();
    third = std::move(second);
    EXPECT_FALSE(isMapped(replaced));
    EXPECT_EQ(third.get(), address);

    void* released = third.release();
    EXPECT_FALSE(third);
    EXPECT_TRUE(isMapped(released));
    UnmapViewOfFile(released);

    MappedView none;
    EXPECT_TRUE(none.reset());
}
