// The force builder runs on the 100 Hz thread: its build must not allocate. This
// executable counts every global allocation while build runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "engine/force/ForceBuilder.h"
#include "tests/engine/force/ForceBuilderFixtures.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(ForceBuilderAllocationTest, BuildAllocatesNothing) {
    Source::ForceBuilder* builder =
        testsupport::newForceBuilder(testsupport::allGroupsProfile(), Morva::Profile::MorvaProfile_2());

    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    Source::SourceOutput record;
    record.valid = true;
    const long before = allocations.load();
    for (int i = 0; i < 2000; ++i) {
        record.trajectory.set(value(random), value(random), value(random));
        record.handling.set(value(random), value(random), value(random));
        record.fx.set(value(random), value(random), value(random));
        builder->build(record);
    }
    builder->reset();
    EXPECT_EQ(allocations.load() - before, 0);
    delete builder;
}

}  // namespace
