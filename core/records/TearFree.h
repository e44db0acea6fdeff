#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Torn-free copies of a published record between a writer and readers that share its bytes
// (a named mapping, or any buffer) without a lock. The record's std::int32_t counter is the
// mark: the writer sets it to 0 while it writes and to the record's own counter when the
// record is whole, so a reader that finds the same non-zero counter before and after its
// copy has a record from one write only. A counter of 0 already means "no data yet" to
// every reader, so the layout and the counter's meaning are those of the plain record.
// The counter must change with every record the writer publishes.
//
// The counter is accessed with the GCC/Clang atomic builtins at its own offset, which must
// be aligned, as it is in a mapped view. The other bytes are copied plainly.
namespace core::records {

// How often a reader copies again when the writer changed the record under it.
inline constexpr int tearFreeReadAttempts = 64;

namespace tearfree {

// Copies the bytes of [0, size) but the four of the counter.
inline void copyAround(void* target, const void* source, std::size_t size, std::size_t counterOffset) {
    const std::size_t afterCounter = counterOffset + sizeof(std::int32_t);
    std::memcpy(target, source, counterOffset);
    std::memcpy(static_cast<unsigned char*>(target) + afterCounter,
                static_cast<const unsigned char*>(source) + afterCounter, size - afterCounter);
}

inline void write(void* shared, const void* record, std::size_t size, std::size_t counterOffset) {
    std::int32_t counter = 0;
    std::memcpy(&counter, static_cast<const unsigned char*>(record) + counterOffset, sizeof counter);
    auto* const sharedCounter = reinterpret_cast<std::int32_t*>(static_cast<unsigned char*>(shared) + counterOffset);
    __atomic_store_n(sharedCounter, 0, __ATOMIC_RELEASE);
    // A release store keeps earlier accesses before it, not later ones: the fence keeps
    // the field stores below from becoming visible before the 0.
    __atomic_thread_fence(__ATOMIC_RELEASE);
    copyAround(shared, record, size, counterOffset);
    __atomic_store_n(sharedCounter, counter, __ATOMIC_RELEASE);
}

inline bool read(const void* shared, void* record, std::size_t size, std::size_t counterOffset) {
    const auto* const sharedCounter =
        reinterpret_cast<const std::int32_t*>(static_cast<const unsigned char*>(shared) + counterOffset);
    for (int attempt = 0; attempt < tearFreeReadAttempts; ++attempt) {
        const std::int32_t before = __atomic_load_n(sharedCounter, __ATOMIC_ACQUIRE);
        if (before == 0) {
            continue;
        }
        copyAround(record, shared, size, counterOffset);
        // Keeps the copy's loads before the second load of the counter.
        __atomic_thread_fence(__ATOMIC_ACQUIRE);
        if (__atomic_load_n(sharedCounter, __ATOMIC_RELAXED) == before) {
            std::memcpy(static_cast<unsigned char*>(record) + counterOffset, &before, sizeof before);
            return true;
        }
    }
    return false;
}

template <typename Record>
constexpr std::size_t counterOffset() {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record>,
                  "a published record is a plain structure");
    static_assert(std::is_same_v<decltype(Record::counter), std::int32_t>, "the counter is a std::int32_t");
    static_assert(offsetof(Record, counter) % alignof(std::int32_t) == 0, "the counter must be aligned");
    return offsetof(Record, counter);
}

}  // namespace tearfree

// The counter a writer publishes after counter: one more, wrapping from the largest value
// to the smallest without overflow and past 0, which readers take as "no data yet".
constexpr std::int32_t nextPublishedCounter(std::int32_t counter) {
    const std::uint32_t next = static_cast<std::uint32_t>(counter) + 1u;
    return static_cast<std::int32_t>(next == 0u ? 1u : next);
}

// The writer's half: marks the shared record as being written, writes every field of
// record, then its counter. Only one writer per shared record.
template <typename Record>
void writeTearFree(void* shared, const Record& record) {
    tearfree::write(shared, &record, sizeof(Record), tearfree::counterOffset<Record>());
}

// The reader's half: a copy of the shared record from one write only, or false when no
// settled record could be taken (none written yet, or the writer kept changing it). out
// is left as it was on false.
template <typename Record>
bool readTearFree(const void* shared, Record& out) {
    Record copy;
    if (!tearfree::read(shared, &copy, sizeof(Record), tearfree::counterOffset<Record>())) {
        return false;
    }
    out = copy;
    return true;
}

}  // namespace core::records
