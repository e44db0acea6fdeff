// The 32-bit Windows heap aligns blocks to 8 bytes only. This program's plain operator new
// hands out blocks at 8 mod 16, that heap at its worst, while the aligned forms stay the
// library's: every over-aligned type the force chain keeps on the heap, in containers too,
// must still land on its boundary, or the SSE code faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>

#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/Finite.h"
#include "core/matrix/GPVector3.h"
#include "engine/force/ForceBuilder.h"
#include "tests/engine/force/ForceBuilderFixtures.h"

namespace {

constexpr std::uintptr_t heapAlignment = 8;

// The block's raw address sits just below the address handed out. Not inlined: at a call
// site the compiler would take that slot for a read outside the caller's block.
[[gnu::noinline]] void* allocateMisaligned(std::size_t size) noexcept {
    void* raw = std::malloc(size + 4 * heapAlignment);
    if (raw == nullptr) {
        return nullptr;
    }
    const auto rawAddress = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t address = ((rawAddress + 3 * heapAlignment) & ~(2 * heapAlignment - 1)) + heapAlignment;
    void* p = reinterpret_cast<void*>(address);
    std::memcpy(static_cast<char*>(p) - sizeof(void*), &raw, sizeof(void*));
    return p;
}

[[gnu::noinline]] void releaseMisaligned(void* p) noexcept {
    if (p != nullptr) {
        void* raw;
        std::memcpy(&raw, static_cast<char*>(p) - sizeof(void*), sizeof(void*));
        std::free(raw);
    }
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocateMisaligned(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateMisaligned(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateMisaligned(size);
}
void operator delete(void* p) noexcept {
    releaseMisaligned(p);
}
void operator delete[](void* p) noexcept {
    releaseMisaligned(p);
}
void operator delete(void* p, std::size_t) noexcept {
    releaseMisaligned(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    releaseMisaligned(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    releaseMisaligned(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    releaseMisaligned(p);
}

namespace {

using core::matrix::GPVector3;

TEST(MisalignedHeap, PlainBlocksAreOffTheSixteenByteBoundary) {
    const std::unique_ptr<char[]> block(new char[48]);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % 16, 8u);
}

// The dispatcher's road: a builder made from the profiles, then one build per tick.
TEST(MisalignedHeap, ForceChainRunsWithFiniteForces) {
    std::unique_ptr<Source::ForceBuilder> builder(
        testsupport::newForceBuilder(testsupport::allGroupsProfile(), Morva::Profile::MorvaProfile_2()));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    Source::SourceOutput record;
    record.valid = true;
    for (int tick = 0; tick < 1000; ++tick) {
        // Steps, sines and noise, so that every band of every equalizer moves.
        const float t = 0.01f * static_cast<float>(tick);
        const float step = (tick / 50) % 2 == 0 ? 1.0f : -1.0f;
        record.trajectory.set(step, std::sin(9.0f * t), value(random));
        record.handling.set(value(random), step * 0.5f, std::sin(40.0f * t));
        record.attitude.set(std::sin(2.0f * t), value(random), 0.2f * step);
        record.fx.set(value(random), std::sin(150.0f * t), step);
        builder->build(record);
        ASSERT_TRUE(std::isfinite(builder->getFirstOutput()) && std::isfinite(builder->getSecondOutput()))
            << "tick " << tick;
        ASSERT_TRUE(std::isfinite(builder->getChannelForces()[0]) && std::isfinite(builder->getChannelForces()[1]))
            << "tick " << tick;
        ASSERT_TRUE(isFinite(builder->getTrajectoryForce()) && isFinite(builder->getHandlingForce()) &&
                    isFinite(builder->getAttitudeForce()) && isFinite(builder->getEffectsForce()))
            << "tick " << tick;
    }
    builder->reset();
    builder->build(record);
    EXPECT_TRUE(std::isfinite(builder->getFirstOutput()));
}

// The sources' derivative filter keeps its ring of positions on the heap.
TEST(MisalignedHeap, TrajectoryFilterRunsWithFiniteEstimates) {
    auto filter = std::make_unique<core::filter::TrajectoryDerivativeFilter<GPVector3>>();
    filter->init(6, GPVector3(), 0.5f, 10.0f);
    for (int i = 0; i < 200; ++i) {
        const float t = 0.01f * static_cast<float>(i);
        filter->applyFilter(t, GPVector3(std::sin(t), std::cos(3.0f * t), t));
        ASSERT_TRUE(isFinite(filter->getVelocity()) && isFinite(filter->getAcceleration())) << "sample " << i;
    }
}

}  // namespace
