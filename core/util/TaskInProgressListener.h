#pragma once

namespace core::util {

// Told about the progress of a core::util::TaskInProgress, on the thread that drives it.
class TaskInProgressListener {
public:
    virtual void onProgress(int percent) = 0;
    virtual void onTaskBegin(const wchar_t* title) = 0;
    virtual void onTaskEnd(const wchar_t* title) = 0;
    virtual void onMessage(const wchar_t* text) = 0;

protected:
    ~TaskInProgressListener() = default;
};

}  // namespace core::util
