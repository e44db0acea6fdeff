#pragma once

#include "core/thread/Thread.h"

namespace core::thread {

// A thread that runs a member function of its owner.
template <typename T>
class ThreadEx : public Thread {
public:
    using Method = int (T::*)();

    ThreadEx(T* threadOwner, Method threadMethod) : owner(threadOwner), method(threadMethod) {}

protected:
    void run() override { (owner->*method)(); }

private:
    T* owner;
    Method method;
};

}  // namespace core::thread
