#include "tests/support/CapturingLogger.h"

#include <sstream>

#include "core/log/Log.h"

namespace testsupport {

CapturingLogger* CapturingLogger::install() {
    auto* logger = new CapturingLogger();
    core::log::setLogger(logger);
    return logger;
}

void CapturingLogger::write(const std::string& piece) {
    std::lock_guard<std::mutex> guard(mutex);
    captured += piece;
}

std::string CapturingLogger::text() const {
    std::lock_guard<std::mutex> guard(mutex);
    return captured;
}

std::vector<std::string> CapturingLogger::lines() const {
    std::vector<std::string> result;
    std::istringstream stream(text());
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

}  // namespace testsupport
