// The force builder runs on the 100 Hz thread: its build must not allocate. This
// executable counts every global allocation while build runs.
#include <gtest/gtest.h>

#include <random>

#include "engine/force/ForceBuilder.h"
#include "tests/engine/force/ForceBuilderFixtures.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(ForceBuilderAllocationTest, BuildAllocatesNothing) {
    Source::ForceBuilder* builder =
        testsupport::newForceBuilder(testsupport::allGroupsProfile(), Morva::Profile::MorvaProfile_2());

    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    Source::SourceOutput record;
    record.valid = true;
    const long before = testsupport::allocationCount();
    for (int i = 0; i < 2000; ++i) {
        record.trajectory.set(value(random), value(random), value(random));
        record.handling.set(value(random), value(random), value(random));
        record.fx.set(value(random), value(random), value(random));
        builder->build(record);
    }
    builder->reset();
    EXPECT_EQ(testsupport::allocationCount() - before, 0);
    delete builder;
}

}  // namespace
