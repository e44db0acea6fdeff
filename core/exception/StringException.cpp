/*
 * A message exception on top of the trace base; its two constructors differ only in how many top
 * frames the trace leaves out, and noinline keeps each one a frame that those counts include.
 */
#include "core/exception/StringException.h"

#include "core/log/Log.h"

namespace core::exception {

__attribute__((noinline)) StringException::StringException(const std::string& text)
    : StackTraceException(nullptr, 5), message(text) {}

__attribute__((noinline)) StringException::StringException(const std::string& text, int skip)
    : StackTraceException(nullptr, skip), message(text) {}

void StringException::logException() const {
    MORVA_LOG_WARNING("core::exception::StringException::logException", "String Exception: " << message);
    logStackTrace();
}

}  // namespace core::exception
