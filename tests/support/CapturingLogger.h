#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/log/AbstractLogger.h"

namespace testsupport {

// Keeps everything written to the log in memory. Install it with install(); the
// holder deletes it when it is replaced.
class CapturingLogger : public core::log::AbstractLogger {
public:
    static CapturingLogger* install();

    void write(const std::string& text) override;
    std::string text() const;
    std::vector<std::string> lines() const;
    bool contains(const std::string& piece) const { return text().find(piece) != std::string::npos; }

private:
    mutable std::mutex mutex;
    std::string captured;
};

}  // namespace testsupport
