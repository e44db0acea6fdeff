#include "sources/sharedmemory/SharedMemoryReader.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/memory/KernelHandle.h"
#include "plugins/publisher/TelemetryPublisher.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"

using Plugin::MutexVariant;
using Plugin::Publication;
using RecordingSink = testsupport::RecordingSourceLogger;

namespace {

// A record of the SCS plug-in's size, counter first.
struct TestRecord {
    std::int32_t counter;
    std::uint8_t bytes[96];
};
static_assert(sizeof(TestRecord) == 100);

using Reader = Source::SharedMemoryReader<TestRecord>;

// A plug-in's host thread: starts a publisher, writes one byte, and on request stops it or
// ends without stopping (as a killed host does).
class HostThread {
public:
    explicit HostThread(const Publication& publication) : publisher(publication) {
        thread = std::thread([this] {
            const bool ok = publisher.createMapping("Test") && publisher.createMutex("Test");
            if (ok) {
                TestRecord record{};
                record.counter = 42;
                record.bytes[95] = 7;
                publisher.publish(record);
            }
            std::unique_lock<std::mutex> lock(m);
            started = true;
            changed.notify_all();
            changed.wait(lock, [this] { return request != 0; });
            if (request == 1) {
                publisher.stop();
            }
        });
        std::unique_lock<std::mutex> lock(m);
        changed.wait(lock, [this] { return started; });
    }
    ~HostThread() { end(1); }
    // 1: stop, then end the thread; 2: end the thread holding the mutex.
    void end(int how) {
        {
            std::lock_guard<std::mutex> lock(m);
            if (request == 0) {
                request = how;
            }
            changed.notify_all();
        }
        if (thread.joinable()) {
            thread.join();
        }
    }

private:
    Plugin::TelemetryPublisher<TestRecord> publisher;
    std::thread thread;
    std::mutex m;
    std::condition_variable changed;
    bool started = false;
    int request = 0;
};

struct Names {
    Names() {
        const std::wstring base = L"MORVA_READER_TEST_" + std::to_wstring(GetCurrentProcessId());
        mapping = base + L"_MAP";
        mutex = base + L"_MUTEX";
    }
    Publication publication() const { return {mapping.c_str(), mutex.c_str(), MutexVariant::Accepting}; }
    std::wstring mapping, mutex;
};

const std::wstring found = L" Simulation found. Listening.";
const std::wstring lost = L" Simulation lost. Waiting for simulation to (re)start.";

}  // namespace

TEST(SharedMemoryReader, FindsFollowsAndLosesAPublisherThatStops) {
    testsupport::CapturingLogger::install();
    const Names names;
    RecordingSink sink;
    Reader reader(names.publication());
    Reader::writeWaiting(&sink);

    EXPECT_FALSE(reader.connect(&sink));  // nothing published yet: silent
    EXPECT_EQ(sink.lines, std::vector<std::wstring>{L" Waiting for simulation to start."});

    HostThread host(names.publication());
    ASSERT_TRUE(reader.connect(&sink));
    EXPECT_TRUE(reader.isConnected());
    EXPECT_EQ(sink.lines.back(), found);
    EXPECT_TRUE(reader.isAlive(&sink));
    EXPECT_TRUE(reader.isAlive(&sink));
    EXPECT_EQ(reader.lastWaitResult(), static_cast<DWORD>(WAIT_TIMEOUT));
    TestRecord record{};
    ASSERT_TRUE(reader.read(record));
    EXPECT_EQ(record.counter, 42);
    EXPECT_EQ(record.bytes[95], 7);

    host.end(1);
    EXPECT_FALSE(reader.isAlive(&sink));
    EXPECT_FALSE(reader.isConnected());
    EXPECT_EQ(sink.lines.back(), lost);
    reader.disconnect();
    record = TestRecord{};
    EXPECT_FALSE(reader.read(record));
    EXPECT_EQ(record.counter, 0);
    // The publisher's objects are gone with the last handle.
    EXPECT_FALSE(reader.connect(&sink));
    EXPECT_EQ(sink.lines.size(), 3u);
}

TEST(SharedMemoryReader, LosesAPublisherWhoseThreadEndedHoldingTheMutex) {
    testsupport::CapturingLogger::install();
    const Names names;
    RecordingSink sink;
    Reader reader(names.publication());
    HostThread host(names.publication());
    ASSERT_TRUE(reader.connect(&sink));
    host.end(2);
    EXPECT_FALSE(reader.isAlive(&sink));
    EXPECT_EQ(reader.lastWaitResult(), static_cast<DWORD>(WAIT_ABANDONED));
    EXPECT_EQ(sink.lines.back(), lost);
}

TEST(SharedMemoryReader, MappingMissingBesideTheMutexFailsQuietly) {
    const Names names;
    const core::memory::KernelHandle lone(CreateMutexW(nullptr, FALSE, names.mutex.c_str()));
    RecordingSink sink;
    Reader reader(names.publication());
    EXPECT_FALSE(reader.connect(&sink));
    EXPECT_FALSE(reader.isConnected());
    EXPECT_TRUE(sink.lines.empty());
}

TEST(SharedMemoryReader, AViewSmallerThanTheRecordFailsQuietly) {
    const Names names;
    const core::memory::KernelHandle lone(CreateMutexW(nullptr, FALSE, names.mutex.c_str()));
    // Another program's mapping of the same name, one page: smaller than a record of two.
    struct LargeRecord {
        std::int32_t counter;
        std::uint8_t bytes[5000];
    };
    const core::memory::KernelHandle small(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, names.mapping.c_str()));
    RecordingSink sink;
    Source::SharedMemoryReader<LargeRecord> large(names.publication());
    EXPECT_FALSE(large.connect(&sink));
    EXPECT_FALSE(large.isConnected());
    LargeRecord record{};
    EXPECT_FALSE(large.read(record));
    // The same mapping holds a whole record of 100 bytes, but none has been published.
    Reader reader(names.publication());
    EXPECT_TRUE(reader.connect(&sink));
    TestRecord copy{};
    EXPECT_FALSE(reader.read(copy));
    EXPECT_EQ(sink.lines, std::vector<std::wstring>{found});
}
