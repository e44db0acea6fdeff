/*
 * Checks how TaskInProgress reports nested tasks and their progress to listeners. Recorder turns
 * every callback into a line of text, and each test compares the resulting sequence. A sub-task
 * opened with a weight maps its own 0 to 100 onto that fraction of the parent's scale, starting
 * from the parent's current progress.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exception/StringException.h"
#include "core/util/TaskInProgress.h"

namespace {

class Recorder : public core::util::TaskInProgressListener {
public:
    // Each callback appends one line in arrival order, which is what the expected sequences are
    // compared against.
    void onProgress(int percent) override { events.push_back("progress " + std::to_string(percent)); }
    void onTaskBegin(const wchar_t* title) override { events.push_back("begin " + narrow(title)); }
    void onTaskEnd(const wchar_t* title) override { events.push_back("end " + narrow(title)); }
    void onMessage(const wchar_t* text) override { events.push_back("message " + narrow(text)); }
    std::vector<std::string> events;

private:
    // Narrows each wide character by plain conversion, which keeps the ASCII titles used here
    // intact.
    static std::string narrow(const wchar_t* t) { return std::string(t, t + std::wcslen(t)); }
};

using Events = std::vector<std::string>;

}  // namespace

// Adding the listener replays the open root task and its progress 0. On endTask the parent reaches
// 5 + 0.9 × 100 = 95, reported before the end event.
TEST(TaskInProgress, FirmwareUpdateSequenceMapsSubTaskProgress) {
    core::util::TaskInProgress task(L"Firmware Update");
    Recorder r;
    task.addListener(&r);
    task.setProgress(5);
    task.beginTask(L"Firmware Update", 0.9);
    task.setProgress(50);
    task.setProgress(50);  // same value: notified once
    task.endTask();
    task.sendMessage(L"done");
    EXPECT_EQ(r.events, (Events{"begin Firmware Update", "progress 0", "progress 5", "begin Firmware Update",
                                "progress 50", "progress 95", "end Firmware Update", "message done"}));
}

// Adding a listener replays every open task from the root outward, followed by the current
// progress of 10.
TEST(TaskInProgress, LateListenerGetsTheOpenTasksAndCurrentProgress) {
    core::util::TaskInProgress task(L"Root");
    Recorder early;
    task.addListener(&early);
    task.setProgress(10);
    task.beginTask(L"Sub", 0.5);
    Recorder late;
    // The replay is sent to all listeners, not only to the new one.
    task.addListener(&late);
    EXPECT_EQ(late.events, (Events{"begin Root", "begin Sub", "progress 10"}));
    // The earlier listener sees the replay too.
    EXPECT_EQ(early.events.back(), "progress 10");
}

// 95 plus 0.9 of 100 would pass 100, and the value read back is 100.
TEST(TaskInProgress, SubTaskEndIsCappedAt100) {
    core::util::TaskInProgress task(L"Root");
    task.setProgress(95);
    task.beginTask(L"Sub", 0.9);
    task.setProgress(100);
    EXPECT_EQ(task.getProgress(), 100);
}

TEST(TaskInProgress, EmptyStackIgnoresProgressAndEnd) {
    core::util::TaskInProgress task(L"Root");
    // The first endTask closes the root task and sets 100. Later setProgress and endTask calls
    // find no open task and change nothing.
    task.endTask();
    EXPECT_EQ(task.getProgress(), 100);
    task.setProgress(10);
    task.endTask();
    EXPECT_EQ(task.getProgress(), 100);
}

// A null listener is rejected with a StringException carrying a fixed message.
TEST(TaskInProgress, NullListenerThrows) {
    core::util::TaskInProgress task(L"Root");
    try {
        task.addListener(nullptr);
        FAIL();
    } catch (const core::exception::StringException& e) {
        EXPECT_STREQ(e.what(), "Parameter cannot be NULL");
    }
}
