#pragma once

#include "core/util/SmartPointer.h"

namespace core::util {

// Reference-counted owner. The count is a plain int: copies of one pointer must not be
// made, assigned or destroyed on several threads at once. T needs a virtual destructor.
template <typename T>
class SharedPointer : public SmartPointer {
public:
    SharedPointer() : pointee(nullptr), count(new int(1)) {}
    explicit SharedPointer(T* object) : pointee(object), count(new int(1)) {}
    SharedPointer(const SharedPointer& other) : pointee(other.pointee), count(other.count) { ++*count; }

    // Taking the other by value keeps self-assignment safe.
    SharedPointer& operator=(SharedPointer other) {
        ++*other.count;
        release();
        pointee = other.pointee;
        count = other.count;
        return *this;
    }

    ~SharedPointer() override { release(); }

    T* get() const { return pointee; }
    T* operator->() const { return pointee; }
    T& operator*() const { return *pointee; }
    bool isNull() const { return pointee == nullptr; }
    explicit operator bool() const { return pointee != nullptr; }
    int useCount() const { return *count; }

private:
    void release() {
        if (--*count == 0) {
            delete pointee;
            delete count;
        }
        pointee = nullptr;
        count = nullptr;
    }

    T* pointee;
    int* count;
};

}  // namespace core::util
