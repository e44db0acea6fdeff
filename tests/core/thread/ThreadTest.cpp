#include <gtest/gtest.h>

#include <atomic>

#include "core/log/Log.h"
#include "core/memory/KernelHandle.h"
#include "core/thread/CriticalSectionLock.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadEx.h"
#include "tests/support/CapturingLogger.h"

namespace {

class SlowThread : public core::thread::Thread {
public:
    explicit SlowThread(DWORD sleepMs) : sleepMs(sleepMs) {}
    ~SlowThread() override { join(); }
    std::atomic<bool> finished{false};

protected:
    void run() override {
        Sleep(sleepMs);
        finished = true;
    }

private:
    DWORD sleepMs;
};

class Looping : public core::thread::Thread {
public:
    std::atomic<bool> started{false};

protected:
    void run() override {
        started = true;
        for (;;) {
            Sleep(1);
        }
    }
};

struct Owner {
    int work() {
        ++calls;
        return 0;
    }
    std::atomic<int> calls{0};
};

// A thread procedure by name: on 32-bit a lambda converts only to a cdecl pointer.
DWORD WINAPI tryTakeSection(void* p) {
    auto* s = static_cast<CRITICAL_SECTION*>(p);
    const BOOL ok = TryEnterCriticalSection(s);
    if (ok)
        LeaveCriticalSection(s);
    return ok ? 1 : 0;
}

}  // namespace

TEST(Thread, JoinStraightAfterStartWaitsForTheRun) {
    SlowThread t(100);
    t.start();
    t.join();  // the thread may not have set its running flag yet
    EXPECT_TRUE(t.finished);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.getHandle(), nullptr);
}

TEST(Thread, JoinOnAFinishedThreadReturnsAndCanStartAgain) {
    SlowThread t(0);
    t.start();
    t.join();
    t.join();
    t.finished = false;
    t.start();
    t.join();
    EXPECT_TRUE(t.finished);
}

TEST(Thread, DestroyingARunningThreadWarnsAndEndsIt) {
    auto* logger = testsupport::CapturingLogger::install();
    {
        Looping t;
        t.start();
        while (!t.started) {
            Sleep(1);
        }
    }
    EXPECT_TRUE(
        logger->contains("WARNING - Thread Destroyed when still running!        (core::thread::Thread::~Thread:"));
    core::log::setLogger(nullptr);
}

TEST(ThreadEx, RunsTheOwnersMethod) {
    Owner owner;
    core::thread::ThreadEx<Owner> t(&owner, &Owner::work);
    t.start();
    t.join();
    EXPECT_EQ(owner.calls, 1);
}

TEST(CriticalSectionLock, ReleaseLeavesOnceAndDestructionAfterReleaseIsSafe) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    {
        core::thread::CriticalSectionLock lock(&section);
        lock.release();
        lock.release();
    }
    // Another thread can take it now.
    std::atomic<bool> taken{false};
    const core::memory::KernelHandle other(CreateThread(
        nullptr, 0,
        tryTakeSection, &section, 0, nullptr));
    WaitForSingleObject(other.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeThread(other.get(), &code);
    taken = code == 1;
    EXPECT_TRUE(taken);
    core::thread::deleteCriticalSection(&section);
}
