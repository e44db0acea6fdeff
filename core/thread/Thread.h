#pragma once

#include <windows.h>

#include <atomic>

#include "core/memory/KernelHandle.h"

namespace core::thread {

// Worker-thread base: run() is the thread body. Owners stop a looping run() through a
// flag of their own, then join() before the object dies.
class Thread {
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Does nothing while a thread of this object is alive.
    void start();
    // Waits for the thread's end whenever a thread was started, even one that has not
    // begun to run yet, then closes its handle.
    void join();
    // Ends a live thread at once.
    void terminate();

    bool isRunning() const { return running.load(); }
    HANDLE getHandle() const { return handle.get(); }
    DWORD getThreadId() const { return threadId; }

protected:
    virtual void run() = 0;

private:
    static unsigned __stdcall threadProc(void* object);
    bool isAlive() const;
    void closeHandle(const char* location);

    DWORD creatorThreadId;
    std::atomic<DWORD> ownThreadId;
    core::memory::KernelHandle handle;
    DWORD threadId;
    std::atomic<bool> running;
};

}  // namespace core::thread
