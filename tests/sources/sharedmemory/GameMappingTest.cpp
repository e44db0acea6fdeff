#include "sources/sharedmemory/GameMapping.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"

namespace {

std::wstring uniqueName(const wchar_t* tag) {
    return std::wstring(L"MORVA_GAME_MAPPING_TEST_") + tag + L"_" + std::to_wstring(GetCurrentProcessId());
}

SYSTEM_INFO systemInfo() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info;
}

}  // namespace

TEST(GameMapping, OpensAMappingOfAnotherObjectReadOnlyWithItsSizeInWholePages) {
    const std::wstring name = uniqueName(L"OPEN");
    Source::GameMapping mapping;
    EXPECT_FALSE(mapping.open(name.c_str()));  // not created yet
    EXPECT_FALSE(mapping.isOpen());
    EXPECT_EQ(mapping.data(), nullptr);
    EXPECT_EQ(mapping.size(), 0u);

    const DWORD bytes = 5000;
    const core::memory::KernelHandle created(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, bytes, name.c_str()));
    ASSERT_TRUE(created);
    const core::memory::MappedView writable(MapViewOfFile(created.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_TRUE(writable);
    writable.data()[4999] = 0x5A;

    ASSERT_TRUE(mapping.open(name.c_str()));
    EXPECT_TRUE(mapping.isOpen());
    const std::size_t page = systemInfo().dwPageSize;
    EXPECT_EQ(mapping.size(), (bytes + page - 1) / page * page);
    EXPECT_EQ(mapping.data()[4999], 0x5A);
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(VirtualQuery(mapping.data(), &info, sizeof info), 0u);
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));

    // Moved, closed, and closed again by the destructor without harm.
    const unsigned char* address = mapping.data();
    Source::GameMapping moved(std::move(mapping));
    EXPECT_EQ(moved.data(), address);
    moved.close();
    EXPECT_FALSE(moved.isOpen());
    EXPECT_EQ(moved.size(), 0u);
    ASSERT_NE(VirtualQuery(address, &info, sizeof info), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
}

TEST(GameMapping, AFailedOpenLeavesNothingOpen) {
    const std::wstring first = uniqueName(L"FIRST");
    const std::wstring other = uniqueName(L"OTHER");
    core::memory::KernelHandle created(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, first.c_str()));
    // An object of another kind under the name opens no mapping.
    core::memory::KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, other.c_str()));
    Source::GameMapping mapping;
    ASSERT_TRUE(mapping.open(first.c_str()));
    EXPECT_FALSE(mapping.open(other.c_str()));
    EXPECT_FALSE(mapping.isOpen());
    EXPECT_EQ(mapping.size(), 0u);
    event.reset();
    created.reset();
    // The failed open closed the first mapping too: with its creator's handle gone, the
    // name is free.
    EXPECT_FALSE(mapping.open(first.c_str()));
}
