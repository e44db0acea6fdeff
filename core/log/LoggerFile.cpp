#include "core/log/LoggerFile.h"

#include "core/exception/FileLoadingFailedException.h"
#include "core/log/Log.h"

namespace core::log {

namespace {
const char* const rule = "  ===========================================\n";
}

LoggerFile::LoggerFile(const std::string& fileName, OpenFailure onFailure)
    : stream(fileName, std::ios::out | std::ios::trunc) {
    if (!stream.is_open()) {
        if (onFailure == OpenFailure::Throw) {
            throw core::exception::FileLoadingFailedException(fileName, "Write access denied");
        }
        return;
    }
    write(rule);
    write("   Event log - " + getDateString() + "\n");
    write(rule);
    write("\n");
}

void LoggerFile::write(const std::string& text) {
    if (stream.is_open()) {
        stream << text;
        stream.flush();
    }
}

}  // namespace core::log
