#pragma once

#include <string>

// The few platform calls of logging, so that it builds natively too.
namespace core::log::platform {

struct LocalTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
};

LocalTime localTime();
unsigned long currentThreadId();
void enterLock();
void leaveLock();

}  // namespace core::log::platform
