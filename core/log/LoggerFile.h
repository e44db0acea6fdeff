#pragma once

#include <fstream>
#include <string>

#include "core/log/AbstractLogger.h"

namespace core::log {

// A log file, truncated when opened, that flushes every piece as soon as it is written.
class LoggerFile : public AbstractLogger {
public:
    enum class OpenFailure {
        Silent,  // the process goes on without a log
        Throw,   // core::exception::FileLoadingFailedException ("Write access denied")
    };

    explicit LoggerFile(const std::string& fileName, OpenFailure onFailure = OpenFailure::Silent);

    void write(const std::string& text) override;
    bool isOpen() const { return stream.is_open(); }

private:
    std::ofstream stream;
};

}  // namespace core::log
