#pragma once

struct _EXCEPTION_POINTERS;

namespace core::exception {

// Installs the process's fault reporting: the unhandled-exception filter for hardware
// faults and the terminate handler for throws that nobody catches. Every thread calls it
// first. Both log an UncaughtStructuredException with its trace and let the process end
// with a failure code.
void installExceptionHandlers();

#ifdef _WIN32
// The unhandled-exception filter: logs and returns EXCEPTION_CONTINUE_SEARCH.
long __stdcall unhandledExceptionFilter(_EXCEPTION_POINTERS* pointers);
#endif

// GCC's code for a thrown C++ exception: none of the twenty named codes.
constexpr unsigned int cppExceptionCode = 0x20474343u;

}  // namespace core::exception
