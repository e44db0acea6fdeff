#pragma once

#include <sstream>
#include <string>
#include <type_traits>

#include "core/log/AbstractLogger.h"
#include "core/util/ScopePointer.h"

namespace core::log {

// The holder of the process's current logger; empty until setLogger.
core::util::ScopePointer<AbstractLogger>& getLoggerHolder();
// Makes logger the current one (deleting a different previous one) and takes ownership.
void setLogger(AbstractLogger* logger);
// The current logger, or null before setLogger.
AbstractLogger* getLogger();
// The current logger, or one that drops everything while none is set.
AbstractLogger& currentLogger();

// The process-wide log lock; its holder may take it again.
void lock();
void unlock();

class LogLockGuard {
public:
    LogLockGuard() { lock(); }
    ~LogLockGuard() { unlock(); }
    LogLockGuard(const LogLockGuard&) = delete;
    LogLockGuard& operator=(const LogLockGuard&) = delete;
};

// "%02d:%02d:%02d:%03d" of the local time.
std::string getTimeString();
// MM/DD/YY of the local date.
std::string getDateString();
// The time, two blanks, the thread id in decimal and two blanks; call with the lock held.
void writeLogLineHeader();

AbstractLogger& operator<<(AbstractLogger& logger, const char* text);
AbstractLogger& operator<<(AbstractLogger& logger, const std::string& text);
// Each wide character is narrowed on its own; one above 255 becomes a blank.
AbstractLogger& operator<<(AbstractLogger& logger, const wchar_t* text);
AbstractLogger& operator<<(AbstractLogger& logger, const std::wstring& text);

// Numbers as a standard narrow stream formats them.
template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
AbstractLogger& operator<<(AbstractLogger& logger, T value) {
    std::ostringstream text;
    text << value;
    return logger << text.str();
}

}  // namespace core::log

// Writes one warning line: time, thread, "WARNING - ", the pieces, and the location
// "(qualified::name:line)". The location is passed explicitly because __func__ is not
// qualified. Example:
//   MORVA_LOG_WARNING("core::thread::Thread::join", "CloseHandle() Error = " << GetLastError());
#define MORVA_LOG_WARNING(location, pieces)                                                                            \
    do {                                                                                                               \
        ::core::log::LogLockGuard morvaLogGuard_;                                                                      \
        ::core::log::writeLogLineHeader();                                                                             \
        ::core::log::currentLogger() << "WARNING - " << pieces << "        (" << location << ":" << __LINE__ << ")\n"; \
    } while (0)
