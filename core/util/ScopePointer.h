#pragma once

#include "core/util/SmartPointer.h"

namespace core::util {

// Sole owner: deletes its object when it dies.
template <typename T>
class ScopePointer : public SmartPointer {
public:
    explicit ScopePointer(T* object = nullptr) : pointee(object) {}
    ScopePointer(const ScopePointer&) = delete;
    ScopePointer& operator=(const ScopePointer&) = delete;
    ~ScopePointer() override { reset(nullptr); }

    // Takes ownership of object; the previous one, if different, is deleted.
    void reset(T* object) {
        if (object != pointee) {
            T* old = pointee;
            pointee = object;
            delete old;
        }
    }

    T* get() const { return pointee; }
    T* operator->() const { return pointee; }
    T& operator*() const { return *pointee; }
    bool isNull() const { return pointee == nullptr; }

private:
    T* pointee;
};

}  // namespace core::util
