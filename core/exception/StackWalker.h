#pragma once

#include <cstdint>
#include <string>

struct _CONTEXT;

namespace core::thread {

// Walks a thread's stack and reports each frame with what the debug-help library knows
// of it. On Windows it uses dbghelp; the native build uses the C library's backtrace.
class StackWalker {
public:
    enum class CallstackEntryType { firstEntry, nextEntry, lastEntry };

    struct CallstackEntry {
        std::uint64_t offset = 0;  // the frame's address
        std::string name;
        std::string undecoratedName;
        std::string undecoratedFullName;
        std::string lineFileName;
        unsigned long lineNumber = 0;
        std::string moduleName;
    };

    // Option bits as the debug-help kit knows them; 63 asks for everything.
    enum Options {
        retrieveSymbol = 1,
        retrieveLine = 2,
        retrieveModuleInfo = 4,
        retrieveFileVersion = 8,
        symBuildPath = 16,
        symUseSymSrv = 32,
        optionsAll = 63
    };

    explicit StackWalker(int options);
    virtual ~StackWalker();
    StackWalker(const StackWalker&) = delete;
    StackWalker& operator=(const StackWalker&) = delete;

    // thread: a thread handle (the current thread when context is null); context: where
    // to start, or null for the caller of this function. Reports every frame, then one
    // last entry. False when the walk could not start.
    bool showCallstack(void* thread, const _CONTEXT* context);

    bool isInitialised() const { return initialised; }

protected:
    virtual void onCallstackEntry(CallstackEntryType type, const CallstackEntry& entry) = 0;

private:
    int options;
    bool initialised;
};

}  // namespace core::thread
