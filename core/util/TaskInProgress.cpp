#include "core/util/TaskInProgress.h"

#include <algorithm>

#include "core/exception/StringException.h"

namespace core::util {

TaskInProgress::TaskInProgress(const std::wstring& title) : tasks{{title, 0, 100}}, progress(0) {}

void TaskInProgress::addListener(TaskInProgressListener* listener) {
    if (listener == nullptr) {
        throw core::exception::StringException("Parameter cannot be NULL");
    }
    listeners.push_back(listener);
    for (const Task& task : tasks) {
        for (TaskInProgressListener* l : listeners) {
            l->onTaskBegin(task.title.c_str());
        }
    }
    for (TaskInProgressListener* l : listeners) {
        l->onProgress(progress);
    }
}

void TaskInProgress::setProgress(int percent) {
    if (tasks.empty()) {
        return;
    }
    const Task& task = tasks.back();
    const int value = task.start + (task.end - task.start) * percent / 100;
    if (value != progress) {
        progress = value;
        for (TaskInProgressListener* l : listeners) {
            l->onProgress(progress);
        }
    }
}

void TaskInProgress::beginTask(const std::wstring& title, double fraction) {
    int start = 0;
    int end = 100;
    if (!tasks.empty()) {
        start = tasks.back().start;
        end = tasks.back().end;
    }
    const int subEnd = std::min(progress + static_cast<int>((end - start) * fraction), 100);
    tasks.push_back({title, progress, subEnd});
    for (TaskInProgressListener* l : listeners) {
        l->onTaskBegin(title.c_str());
    }
}

void TaskInProgress::endTask() {
    if (tasks.empty()) {
        return;
    }
    setProgress(100);
    const std::wstring title = tasks.back().title;
    for (TaskInProgressListener* l : listeners) {
        l->onTaskEnd(title.c_str());
    }
    tasks.pop_back();
}

void TaskInProgress::sendMessage(const wchar_t* text) {
    for (TaskInProgressListener* l : listeners) {
        l->onMessage(text);
    }
}

}  // namespace core::util
