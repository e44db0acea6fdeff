#pragma once

#include <string>
#include <vector>

#include "core/util/TaskInProgressListener.h"

namespace core::util {

// Nested progress: each task owns a slice [start, end] of the whole, in percent.
// Used by one thread; listeners are called on it, in registration order.
class TaskInProgress {
public:
    explicit TaskInProgress(const std::wstring& title);
    virtual ~TaskInProgress() = default;

    // Throws core::exception::StringException for a null listener. Replays the open
    // tasks and the current progress to every listener.
    void addListener(TaskInProgressListener* listener);
    void setProgress(int percent);
    void beginTask(const std::wstring& title, double fraction);
    void endTask();
    void sendMessage(const wchar_t* text);

    int getProgress() const { return progress; }

private:
    struct Task {
        std::wstring title;
        int start;
        int end;
    };

    std::vector<TaskInProgressListener*> listeners;
    std::vector<Task> tasks;
    int progress;
};

}  // namespace core::util
