#pragma once

#include <windows.h>

#include <atomic>

namespace guitest {

// A mark in the message queue of the thread that makes (and destroys) the object: a
// message-only window of that thread. passed() posts the mark behind every message posted
// to the thread's windows so far; posted messages are dispatched in order, so once the
// thread's message loop (a modal dialog's too) has dispatched the mark, it has handled
// all of them.
class QueueMarker {
public:
    QueueMarker();
    ~QueueMarker();
    QueueMarker(const QueueMarker&) = delete;
    QueueMarker& operator=(const QueueMarker&) = delete;

    // Posts the mark and waits until it has been dispatched: on the marked thread by
    // processing its messages, from any other thread by waiting for that thread's loop.
    // False when it did not pass within timeoutMs.
    bool passed(DWORD timeoutMs = 5000);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window;
    DWORD ownerThread;
    std::atomic<LONG> posted;
    std::atomic<LONG> seen;
};

}  // namespace guitest
