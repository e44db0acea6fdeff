#pragma once

#include <string>

#include "core/exception/StackTraceException.h"

struct _EXCEPTION_POINTERS;

namespace core::exception {

// A Windows structured exception (a hardware fault), named by its code; its trace is
// that of the failing context.
class StructuredException : public StackTraceException {
public:
    StructuredException(unsigned int code, const _EXCEPTION_POINTERS* pointers);

    void logException() const override;
    const std::string& getName() const { return name; }

    // The name of one of the twenty known codes, else "Unknown C structured exception".
    static std::string nameOfCode(unsigned int code);

private:
    std::string name;
};

}  // namespace core::exception
