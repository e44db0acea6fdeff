#pragma once

#include <cstdint>

// One link of a pointer chain in the fake game's module data: the pointer sits 8 bytes in.
struct FakeGameNode {
    std::uint64_t padding;
    const void* next;
};
