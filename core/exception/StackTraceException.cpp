#include "core/exception/StackTraceException.h"

#include "core/exception/StackTraceGenerator.h"
#include "core/log/Log.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace core::exception {

namespace {
void* currentThreadHandle() {
#ifdef _WIN32
    return GetCurrentThread();
#else
    return nullptr;
#endif
}
}  // namespace

// The skip counts of the exception classes include one frame of the walker that this
// walker does not have, so one fewer is skipped: the trace starts where the exception
// is made.
__attribute__((noinline)) StackTraceException::StackTraceException(const _CONTEXT* context, int skip)
    : trace(core::thread::StackTraceGenerator::getInstance().generate(currentThreadHandle(), context,
                                                                      skip > 0 ? skip - 1 : 0)) {}

void StackTraceException::logException() const {
    MORVA_LOG_WARNING("core::exception::StackTraceException::logException", "Stack Trace Exception");
    logStackTrace();
}

void StackTraceException::logStackTrace() const {
    core::log::LogLockGuard guard;
    for (const std::string& line : trace) {
        core::log::writeLogLineHeader();
        core::log::currentLogger() << line;
    }
}

}  // namespace core::exception
