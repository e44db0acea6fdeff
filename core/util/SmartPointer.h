#pragma once

namespace core::util {

// Common base of the owning pointers.
class SmartPointer {
public:
    virtual ~SmartPointer() = default;
};

}  // namespace core::util
