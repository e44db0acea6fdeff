#pragma once

#include "core/exception/StructuredException.h"

namespace core::exception {

// What the process-wide handlers report just before the process ends.
class UncaughtStructuredException : public StructuredException {
public:
    UncaughtStructuredException(unsigned int code, const _EXCEPTION_POINTERS* pointers);

    void logException() const override;
};

}  // namespace core::exception
