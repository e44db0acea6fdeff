/*
 * A StructuredException that differs only in its log heading, so the warning marks the report as
 * uncaught.
 */
#include "core/exception/UncaughtStructuredException.h"

#include "core/log/Log.h"

namespace core::exception {

UncaughtStructuredException::UncaughtStructuredException(unsigned int code, const _EXCEPTION_POINTERS* pointers)
    : StructuredException(code, pointers) {}

void UncaughtStructuredException::logException() const {
    MORVA_LOG_WARNING("core::exception::UncaughtStructuredException::logException",
                      "Uncaught Structured Exception: " << getName());
    logStackTrace();
}

}  // namespace core::exception
