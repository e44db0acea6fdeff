#include "core/memory/KernelHandle.h"

#include <gtest/gtest.h>

#include <utility>

using core::memory::KernelHandle;

namespace {

HANDLE newEvent() {
    return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

// Whether the handle value still names an open handle of this process.
bool isOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

}  // namespace

TEST(KernelHandle, NullAndInvalidHandleValueBothMeanNone) {
    for (HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        KernelHandle handle(none);
        EXPECT_FALSE(handle);
        EXPECT_EQ(handle.get(), nullptr);
        EXPECT_TRUE(handle.reset());
        EXPECT_EQ(handle.release(), nullptr);
    }
    KernelHandle empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.reset(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(empty);
}

TEST(KernelHandle, ClosesWhenDestroyedOrReplaced) {
    const HANDLE first = newEvent();
    const HANDLE second = newEvent();
    {
        KernelHandle handle(first);
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle.get(), first);
        EXPECT_TRUE(handle.reset(second));
        EXPECT_FALSE(isOpen(first));
        EXPECT_EQ(handle.get(), second);
        EXPECT_TRUE(isOpen(second));
    }
    EXPECT_FALSE(isOpen(second));
}

TEST(KernelHandle, ResettingToItsOwnHandleKeepsItOpen) {
    const HANDLE event = newEvent();
    KernelHandle handle(event);
    EXPECT_TRUE(handle.reset(event));
    EXPECT_TRUE(isOpen(event));
}

TEST(KernelHandle, MoveHandsOverAndReleaseGivesUpWithoutClosing) {
    const HANDLE event = newEvent();
    KernelHandle first(event);
    KernelHandle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), event);

    const HANDLE other = newEvent();
    KernelHandle third(other);
    third = std::move(second);  // closes what third held
    EXPECT_FALSE(isOpen(other));
    EXPECT_EQ(third.get(), event);
    third = std::move(third);
    EXPECT_TRUE(isOpen(event));

    const HANDLE released = third.release();
    EXPECT_FALSE(third);
    EXPECT_EQ(released, event);
    EXPECT_TRUE(isOpen(event));
    CloseHandle(released);
}

TEST(KernelHandle, FailedCloseIsReported) {
    const HANDLE event = newEvent();
    KernelHandle handle(event);
    CloseHandle(event);  // closed behind the owner's back
    EXPECT_FALSE(handle.reset());
    EXPECT_FALSE(handle);
}
