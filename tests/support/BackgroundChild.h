#pragma once

#include <string>

#include "core/memory/KernelHandle.h"

namespace testsupport {

// A program that runs beside the test, named by its full path or by its file name in the
// test executable's folder; terminated when the object dies and it still runs.
class BackgroundChild {
public:
    BackgroundChild(const std::wstring& program, const std::wstring& arguments,
                    const std::wstring& workingFolder = std::wstring());
    ~BackgroundChild();
    BackgroundChild(const BackgroundChild&) = delete;
    BackgroundChild& operator=(const BackgroundChild&) = delete;

    bool started() const { return static_cast<bool>(process); }
    // The exit code once it has ended within timeoutMs, else -1.
    long wait(unsigned long timeoutMs);
    bool isRunning();
    // Ends it at once, as a crash would.
    void kill();
    unsigned long processId() const { return pid; }
    unsigned long threadId() const { return tid; }
    void* handle() const { return process.get(); }

private:
    core::memory::KernelHandle process;
    unsigned long pid = 0;
    unsigned long tid = 0;
};

// Waits until a mutex of that name exists.
bool waitForNamedMutex(const std::wstring& name, unsigned long timeoutMs = 10000);
// Waits until the channel end whose own mutex has that name is open: another thread holds
// the mutex. An end creates its mutex before it takes it, and a peer that finds the mutex
// free in between takes the end for gone.
bool waitForOpenEnd(const std::wstring& mutexName, unsigned long timeoutMs = 10000);

}  // namespace testsupport
