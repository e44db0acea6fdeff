#include "core/log/Log.h"

#include <cstdio>

#include "core/log/LogPlatform.h"
#include "core/util/StringConversion.h"

namespace core::log {

namespace {

class NullLogger : public AbstractLogger {
public:
    void write(const std::string&) override {}
};

}  // namespace

core::util::ScopePointer<AbstractLogger>& getLoggerHolder() {
    // The lock must outlive the holder: make it first.
    platform::enterLock();
    platform::leaveLock();
    static core::util::ScopePointer<AbstractLogger> holder;
    return holder;
}

void setLogger(AbstractLogger* logger) {
    getLoggerHolder().reset(logger);
}

AbstractLogger* getLogger() {
    return getLoggerHolder().get();
}

AbstractLogger& currentLogger() {
    static NullLogger dropAll;
    AbstractLogger* logger = getLogger();
    return logger != nullptr ? *logger : dropAll;
}

void lock() {
    platform::enterLock();
}

void unlock() {
    platform::leaveLock();
}

std::string getTimeString() {
    const platform::LocalTime t = platform::localTime();
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", t.hour, t.minute, t.second, t.millisecond);
    return text;
}

std::string getDateString() {
    const platform::LocalTime t = platform::localTime();
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", t.month, t.day, t.year % 100);
    return text;
}

void writeLogLineHeader() {
    currentLogger() << getTimeString() << "  " << platform::currentThreadId() << "  ";
}

AbstractLogger& operator<<(AbstractLogger& logger, const char* text) {
    logger.write(text != nullptr ? text : "");
    return currentLogger();
}

AbstractLogger& operator<<(AbstractLogger& logger, const std::string& text) {
    logger.write(text);
    return currentLogger();
}

AbstractLogger& operator<<(AbstractLogger& logger, const wchar_t* text) {
    return logger << core::util::convertWStringToString(text != nullptr ? text : L"");
}

AbstractLogger& operator<<(AbstractLogger& logger, const std::wstring& text) {
    return logger << core::util::convertWStringToString(text);
}

}  // namespace core::log
