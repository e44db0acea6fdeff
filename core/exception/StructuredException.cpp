/*
 * Names a structured-exception code by a linear search of a fixed table and takes the trace from
 * the fault's context record when there is one. logException writes the name, then the trace.
 */
#include "core/exception/StructuredException.h"

#include "core/log/Log.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace core::exception {

namespace {

// Off Windows there is never a context record, so the trace is walked from where the exception is
// made.
const _CONTEXT* contextOf(const _EXCEPTION_POINTERS* pointers) {
#ifdef _WIN32
    return pointers != nullptr ? pointers->ContextRecord : nullptr;
#else
    (void)pointers;
    return nullptr;
#endif
}

struct CodeName {
    unsigned int code;
    const char* name;
};

// A code with no entry here, cppExceptionCode among them, gets the fallback name.
const CodeName codeNames[] = {
    {0x80000002u, "Datatype Misalignment"},
    {0x80000003u, "Breakpoint"},
    {0x80000004u, "Single Step"},
    {0xC0000005u, "Access Violation"},
    {0xC0000006u, "Page Error"},
    {0xC000001Du, "Illegal Instruction"},
    {0xC0000025u, "Non Continuable Exception"},
    {0xC0000026u, "Invalid Exception Handler Disposition"},
    {0xC000008Cu, "Array Bound Exceeded"},
    {0xC000008Du, "Float Denormal Operand"},
    {0xC000008Eu, "Float Divide By Zero"},
    {0xC000008Fu, "Float Inexact Result"},
    {0xC0000090u, "Float Invalid Operation"},
    {0xC0000091u, "Float Exponent Overflow"},
    {0xC0000092u, "Float Stack Overflow/Underflow"},
    {0xC0000093u, "Float Exponent Underflow"},
    {0xC0000094u, "Integer divide by zero"},
    {0xC0000095u, "Integer Overflow"},
    {0xC0000096u, "Unallowed Instruction Execution"},
    {0xC00000FDu, "Stack Overflow"},
};

}  // namespace

// Skip 0 stays 0 in the base class, so no frame of the given context is left out.
StructuredException::StructuredException(unsigned int code, const _EXCEPTION_POINTERS* pointers)
    : StackTraceException(contextOf(pointers), 0), name(nameOfCode(code)) {}

std::string StructuredException::nameOfCode(unsigned int code) {
    for (const CodeName& entry : codeNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "Unknown C structured exception";
}

void StructuredException::logException() const {
    MORVA_LOG_WARNING("core::exception::StructuredException::logException", "Structured Exception: " << name);
    logStackTrace();
}

}  // namespace core::exception
