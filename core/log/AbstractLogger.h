#pragma once

#include <string>

namespace core::log {

// Where the process's log text goes.
class AbstractLogger {
public:
    virtual ~AbstractLogger() = default;
    virtual void write(const std::string& text) = 0;
};

}  // namespace core::log
