#pragma once

#include "core/util/ScopePointer.h"

namespace core::util {

// Base of process-wide objects. The instance is made on the first getInstance and
// deleted at exit. Creation is not locked: the first call happens on one thread.
template <typename T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* getInstance() {
        ScopePointer<T>& holder = getHolder();
        if (holder.isNull()) {
            holder.reset(new T());
        }
        return holder.get();
    }

protected:
    static ScopePointer<T>& getHolder() {
        static ScopePointer<T> holder;
        return holder;
    }
};

}  // namespace core::util
