#pragma once

#include <exception>
#include <string>
#include <vector>

struct _CONTEXT;

namespace core::exception {

// Root of the system's exceptions: carries the stack trace taken when it was made and
// can write itself to the log.
class StackTraceException : public std::exception {
public:
    // context: where the trace starts (a fault's context), or null for this point.
    // skip: frames left out from the top.
    StackTraceException(const _CONTEXT* context, int skip);

    virtual void logException() const;
    // The trace lines, each after the time-and-thread prefix, under the log lock.
    void logStackTrace() const;
    const std::vector<std::string>& getTrace() const { return trace; }

private:
    std::vector<std::string> trace;
};

}  // namespace core::exception
