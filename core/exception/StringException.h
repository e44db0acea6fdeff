#pragma once

#include <string>

#include "core/exception/StackTraceException.h"

namespace core::exception {

// Invalid arguments and failed set-ups: a message and the trace of the throw point.
class StringException : public StackTraceException {
public:
    explicit StringException(const std::string& message);

    const char* what() const noexcept override { return message.c_str(); }
    void logException() const override;
    const std::string& getMessage() const { return message; }

protected:
    StringException(const std::string& message, int skip);

private:
    std::string message;
};

}  // namespace core::exception
