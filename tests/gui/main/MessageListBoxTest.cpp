#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/memory/KernelHandle.h"
#include "gui/main/ListBoxMessageTarget.h"

namespace {

// A list box that lives on a thread of its own, whose message loop can be blocked.
class ListBoxThread {
public:
    ListBoxThread()
        : created(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          blocked(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          unblock(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        thread = std::thread([this] {
            list = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, 0, 0,
                                   300, 150, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            threadId = GetCurrentThreadId();
            SetEvent(created.get());
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                if (msg.message == WM_APP) {
                    SetEvent(blocked.get());
                    WaitForSingleObject(unblock.get(), INFINITE);  // the hung user-interface thread
                    continue;
                }
                DispatchMessageW(&msg);
            }
            DestroyWindow(list);
        });
        WaitForSingleObject(created.get(), 5000);
    }
    ~ListBoxThread() {
        SetEvent(unblock.get());
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        thread.join();
    }
    // Returns once the thread has stopped serving its messages.
    bool block() {
        PostThreadMessageW(threadId, WM_APP, 0, 0);
        return WaitForSingleObject(blocked.get(), 5000) == WAIT_OBJECT_0;
    }

    HWND list = nullptr;

private:
    core::memory::KernelHandle created;
    core::memory::KernelHandle blocked;
    core::memory::KernelHandle unblock;
    DWORD threadId = 0;
    std::thread thread;
};

std::wstring item(HWND list, int index) {
    wchar_t text[64] = {};
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

TEST(MessageListBox, KeepsTheLast99LinesWithTheNewestInView) {
    ListBoxThread owner;
    GUI::ListBoxMessageTarget target(owner.list);
    for (int i = 1; i <= 150; ++i) {
        GUI::appendSourceMessage(target, L"line " + std::to_wstring(i));
    }
    ASSERT_EQ(99, SendMessageW(owner.list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"line 52", item(owner.list, 0));
    EXPECT_EQ(L"line 150", item(owner.list, 98));
    RECT client;
    GetClientRect(owner.list, &client);
    const int itemHeight = static_cast<int>(SendMessageW(owner.list, LB_GETITEMHEIGHT, 0, 0));
    const int top = static_cast<int>(SendMessageW(owner.list, LB_GETTOPINDEX, 0, 0));
    EXPECT_GE(top + client.bottom / itemHeight, 99) << "the newest line is visible";

    for (int i = 151; i <= 260; ++i) {
        GUI::appendSeatMessage(target, L"line " + std::to_wstring(i));
    }
    EXPECT_EQ(99, SendMessageW(owner.list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"line 260", item(owner.list, 98));
}

TEST(MessageListBox, AWriterWaitsAboutOneSecondForABlockedList) {
    ListBoxThread owner;
    ASSERT_TRUE(owner.block());
    GUI::ListBoxMessageTarget target(owner.list);
    const auto started = std::chrono::steady_clock::now();
    GUI::appendSeatMessage(target, L"lost");
    const auto waited = std::chrono::steady_clock::now() - started;
    // One timed-out message of 1000 ms; a writer that waited for the list would hang here
    // until the end of the test.
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_GE(waited, std::chrono::milliseconds(900));
}

TEST(MessageListBox, AListWhoseWindowIsGoneFailsAtOnce) {
    HWND list = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(list);
    GUI::ListBoxMessageTarget target(list);
    int count = 0;
    EXPECT_FALSE(target.getCount(count));
    EXPECT_FALSE(target.addLine(L"x"));
}

}  // namespace
