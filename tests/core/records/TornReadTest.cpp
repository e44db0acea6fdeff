#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/records/TearFree.h"

namespace {

// Every field carries the record's sequence number, so a copy that mixes two records shows.
struct SequenceRecord {
    std::int32_t counter;
    std::int32_t fields[63];
};

bool isWhole(const SequenceRecord& record) {
    for (std::int32_t field : record.fields) {
        if (field != record.counter) {
            return false;
        }
    }
    return true;
}

struct Counts {
    long long settled = 0;
    long long mixed = 0;
};

// One writer publishing with only a short spin between records, and several readers taking
// copies as fast as they can for the given time.
Counts runWriterAndReaders(int readers, std::chrono::milliseconds duration) {
    alignas(64) unsigned char shared[sizeof(SequenceRecord)] = {};
    std::atomic<bool> readersDone{false};

    std::thread writer([&] {
        SequenceRecord record{};
        for (std::int32_t sequence = 1; !readersDone.load(std::memory_order_relaxed); ++sequence) {
            record.counter = sequence;
            for (std::int32_t& field : record.fields) {
                field = sequence;
            }
            core::records::writeTearFree(shared, record);
            // Room for readers between two records; the writes still overlap many copies.
            for (volatile int spin = 0; spin < 200; spin = spin + 1) {
            }
        }
    });

    std::vector<Counts> counts(static_cast<std::size_t>(readers));
    std::vector<std::thread> threads;
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (int i = 0; i < readers; ++i) {
        threads.emplace_back([&, i] {
            Counts& mine = counts[static_cast<std::size_t>(i)];
            SequenceRecord copy{};
            while (std::chrono::steady_clock::now() < deadline) {
                for (int n = 0; n < 1000; ++n) {
                    if (core::records::readTearFree(shared, copy)) {
                        ++mine.settled;
                        mine.mixed += isWhole(copy) ? 0 : 1;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    readersDone = true;
    writer.join();

    Counts total;
    for (const Counts& c : counts) {
        total.settled += c.settled;
        total.mixed += c.mixed;
    }
    return total;
}

}  // namespace

TEST(TornRead, NoSettledCopyMixesTwoRecordsUnderLoad) {
    const Counts counts = runWriterAndReaders(3, std::chrono::milliseconds(1000));
    EXPECT_GT(counts.settled, 0);
    EXPECT_EQ(counts.mixed, 0) << "of " << counts.settled << " settled copies";
}
