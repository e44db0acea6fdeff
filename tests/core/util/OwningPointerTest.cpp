/*
 * Checks the ownership rules of SharedPointer, ScopePointer and Singleton by counting how often a
 * test object is destroyed. Each test gives Counted a local counter and reads it after copies,
 * assignments, resets and scope exits.
 */
#include <gtest/gtest.h>

#include "core/util/ScopePointer.h"
#include "core/util/SharedPointer.h"
#include "core/util/Singleton.h"

using core::util::ScopePointer;
using core::util::SharedPointer;

namespace {

// Adds one to the caller's counter when destroyed. The destructor is virtual, so deleting through
// a base pointer still counts.
struct Counted {
    explicit Counted(int* deletions) : deletions(deletions) {}
    virtual ~Counted() { ++*deletions; }
    int* deletions;
};

}  // namespace

TEST(SharedPointer, CopiesShareAndTheLastOneDeletesOnce) {
    int deletions = 0;
    {
        SharedPointer<Counted> a(new Counted(&deletions));
        {
            SharedPointer<Counted> b(a);
            EXPECT_EQ(a.useCount(), 2);
            EXPECT_EQ(b.get(), a.get());
        }
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(a.useCount(), 1);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(SharedPointer, SelfAssignmentKeepsThePointee) {
    int deletions = 0;
    SharedPointer<Counted> a(new Counted(&deletions));
    SharedPointer<Counted>& alias = a;
    // Assigning a pointer to itself must neither delete the object nor change the count, which
    // stays at 1.
    a = alias;
    EXPECT_EQ(deletions, 0);
    EXPECT_NE(a.get(), nullptr);
    EXPECT_EQ(a.useCount(), 1);
}

TEST(SharedPointer, AssigningOverTheLastHolderDeletesTheOldObjectOnce) {
    int oldDeletions = 0;
    int newDeletions = 0;
    SharedPointer<Counted> holder(new Counted(&oldDeletions));
    SharedPointer<Counted> other(new Counted(&newDeletions));
    // holder was the only owner of its first object, so that object is deleted during this
    // assignment, and the second object then has two owners.
    holder = other;
    EXPECT_EQ(oldDeletions, 1);
    EXPECT_EQ(newDeletions, 0);
    EXPECT_EQ(holder.useCount(), 2);
    // Assigning a null pointer drops holder's share without deleting anything, because other still
    // owns the object.
    holder = SharedPointer<Counted>();
    EXPECT_TRUE(holder.isNull());
    EXPECT_EQ(oldDeletions, 1);
    EXPECT_EQ(other.useCount(), 1);
}

TEST(ScopePointer, DeletesOnDestructionAndOnReset) {
    int deletions = 0;
    {
        ScopePointer<Counted> p(new Counted(&deletions));
        // Resetting to the pointer already held must not delete it; only a different pointer frees
        // the old one.
        p.reset(p.get());
        EXPECT_EQ(deletions, 0);
        p.reset(new Counted(&deletions));
        EXPECT_EQ(deletions, 1);
    }
    EXPECT_EQ(deletions, 2);
}

namespace {
struct Registry : core::util::Singleton<Registry> {
    int value = 7;
};
}  // namespace

TEST(Singleton, OneInstanceMadeOnFirstUse) {
    Registry* first = Registry::getInstance();
    first->value = 9;
    // Both calls return the same pointer, and the change made through the first is visible through
    // the second.
    EXPECT_EQ(Registry::getInstance(), first);
    EXPECT_EQ(Registry::getInstance()->value, 9);
}
