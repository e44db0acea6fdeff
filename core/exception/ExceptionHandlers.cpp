#include "core/exception/ExceptionHandlers.h"

#include <cstdlib>
#include <exception>

#include "core/exception/UncaughtStructuredException.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace core::exception {

namespace {

// g++ cannot turn an uncaught throw into a structured exception that reaches the
// filter, so the terminate handler reports it as the filter would, from the throw point.
[[noreturn]] void onTerminate() {
    UncaughtStructuredException(cppExceptionCode, nullptr).logException();
    std::abort();
}

}  // namespace

#ifdef _WIN32
long __stdcall unhandledExceptionFilter(_EXCEPTION_POINTERS* pointers) {
    const unsigned int code = pointers != nullptr && pointers->ExceptionRecord != nullptr
                                  ? static_cast<unsigned int>(pointers->ExceptionRecord->ExceptionCode)
                                  : 0u;
    UncaughtStructuredException(code, pointers).logException();
    return EXCEPTION_CONTINUE_SEARCH;
}
#endif

void installExceptionHandlers() {
#ifdef _WIN32
    SetUnhandledExceptionFilter(&unhandledExceptionFilter);
#endif
    std::set_terminate(&onTerminate);
}

}  // namespace core::exception
