#include "core/thread/Thread.h"

#include <process.h>

#include "core/exception/ExceptionHandlers.h"
#include "core/log/Log.h"

namespace core::thread {

Thread::Thread() : creatorThreadId(GetCurrentThreadId()), ownThreadId(0), threadId(0), running(false) {}

Thread::~Thread() {
    if (isAlive()) {
        MORVA_LOG_WARNING("core::thread::Thread::~Thread", "Thread Destroyed when still running!");
        terminate();
    }
    closeHandle("core::thread::Thread::~Thread");
}

bool Thread::isAlive() const {
    return running.load() || (handle && WaitForSingleObject(handle.get(), 0) == WAIT_TIMEOUT);
}

void Thread::start() {
    if (isAlive()) {
        return;
    }
    closeHandle("core::thread::Thread::start");
    unsigned id = 0;
    const uintptr_t created = _beginthreadex(nullptr, 0, &Thread::threadProc, this, 0, &id);
    if (created == 0) {
        MORVA_LOG_WARNING("core::thread::Thread::start", "_beginthread() Error = " << GetLastError());
        return;
    }
    handle.reset(reinterpret_cast<HANDLE>(created));
    threadId = id;
}

unsigned __stdcall Thread::threadProc(void* object) {
    auto* self = static_cast<Thread*>(object);
    self->running = true;
    core::exception::installExceptionHandlers();
    self->ownThreadId = GetCurrentThreadId();
    AttachThreadInput(self->ownThreadId, self->creatorThreadId, TRUE);
    self->run();
    self->running = false;
    return 0;
}

void Thread::join() {
    if (!handle) {
        return;
    }
    if (WaitForSingleObject(handle.get(), INFINITE) != WAIT_OBJECT_0) {
        MORVA_LOG_WARNING("core::thread::Thread::join", "WaitForSingleObject() Error = " << GetLastError());
    }
    closeHandle("core::thread::Thread::join");
    running = false;
}

void Thread::terminate() {
    if (!handle) {
        running = false;
        return;
    }
    SuspendThread(handle.get());
    TerminateThread(handle.get(), 0);
    WaitForSingleObject(handle.get(), INFINITE);
    closeHandle("core::thread::Thread::terminate");
    running = false;
}

void Thread::closeHandle(const char* location) {
    if (!handle.reset()) {
        MORVA_LOG_WARNING(location, "CloseHandle() Error = " << GetLastError());
    }
}

}  // namespace core::thread
