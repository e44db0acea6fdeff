#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/exception/StackWalker.h"

namespace core::thread {

// Turns a walk of the stack into the trace lines of the log: the banner, one line per
// frame, and the closing rule. One instance per process, made on first use.
class StackTraceGenerator : public StackWalker {
public:
    static StackTraceGenerator& getInstance();

    // thread: a thread handle; context: where to start, or null for the caller.
    // skip: how many frames from the top are left out. Empty when the walker could not
    // be initialised.
    std::vector<std::string> generate(void* thread, const _CONTEXT* context, int skip);

    // The trace line of one frame.
    static std::string formatFrame(const CallstackEntry& entry);

protected:
    void onCallstackEntry(CallstackEntryType type, const CallstackEntry& entry) override;

private:
    StackTraceGenerator();

    std::vector<std::string> lines;
    int frameCounter;
    int framesToSkip;
    std::recursive_mutex section;
};

}  // namespace core::thread
