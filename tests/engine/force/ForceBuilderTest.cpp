#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "core/filter/Equalizer.h"
#include "engine/force/ForceBuilder.h"
#include "tests/engine/force/ForceBuilderFixtures.h"

namespace {

using core::matrix::GPVector3;
using Source::ForceBuilder;
using Source::SourceOutput;

std::unique_ptr<ForceBuilder> makeBuilder(const Source::Profile::SourceProfile_1& source,
                                          const Morva::Profile::MorvaProfile_2& seat) {
    return std::unique_ptr<ForceBuilder>(testsupport::newForceBuilder(source, seat));
}

using testsupport::allGroupsProfile;
using testsupport::defaultSourceProfile;

SourceOutput randomRecord(std::mt19937& random, float scale) {
    std::uniform_real_distribution<float> value(-scale, scale);
    SourceOutput record;
    record.trajectory.set(value(random), value(random), value(random));
    record.handling.set(value(random), value(random), value(random));
    record.attitude.set(value(random), value(random), value(random));
    record.fx.set(value(random), value(random), value(random));
    record.valid = true;
    return record;
}

SourceOutput mirrored(const SourceOutput& record) {
    SourceOutput m = record;
    m.trajectory.x = -m.trajectory.x;
    m.handling.x = -m.handling.x;
    m.attitude.x = -m.attitude.x;
    m.fx.x = -m.fx.x;
    return m;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

TEST(ForceBuilderTest, AllGroupsDisabledSettlesAtTheHoldingForce) {
    // The fitted lowest-band weight of a flat equalizer, from the filter library itself.
    core::filter::Equalizer flat(100.0f, 1.0f, 7, 0.0f);
    const float ones[7] = {1, 1, 1, 1, 1, 1, 1};
    flat.fitGains(ones);
    const float g0 = flat.getGains()[0];

    for (float holding : {0.5f, 0.75f, 1.0f}) {
        Morva::Profile::MorvaProfile_2 seat;
        seat.holdingforce_gain = holding;
        auto builder = makeBuilder(defaultSourceProfile(), seat);
        SourceOutput zero;
        zero.valid = true;
        for (int i = 0; i < 3000; ++i) {
            builder->build(zero);
        }
        EXPECT_NEAR(builder->getFirstOutput(), 0.0f, 1e-6f) << holding;
        EXPECT_NEAR(builder->getSecondOutput(), 0.95f * (holding / 4.0f) * g0, 1e-4f) << holding;
    }
}

TEST(ForceBuilderTest, DisabledGroupsIgnoreTheirVectors) {
    Source::Profile::SourceProfile_1 profile = defaultSourceProfile();
    profile.enabled_4 = true;  // effects on, telemetry effects off: fx must not count
    profile.enabled_4_1 = false;
    auto quiet = makeBuilder(profile, Morva::Profile::MorvaProfile_2());
    auto busy = makeBuilder(profile, Morva::Profile::MorvaProfile_2());
    std::mt19937 random(7);
    SourceOutput zero;
    for (int i = 0; i < 300; ++i) {
        busy->build(randomRecord(random, 3.0f));
        quiet->build(zero);
        ASSERT_TRUE(sameBits(busy->getFirstOutput(), quiet->getFirstOutput())) << i;
        ASSERT_TRUE(sameBits(busy->getSecondOutput(), quiet->getSecondOutput())) << i;
    }
    for (const GPVector3* force : {&busy->getTrajectoryForce(), &busy->getHandlingForce(), &busy->getAttitudeForce(),
                                   &busy->getEffectsForce()}) {
        EXPECT_EQ(force->lengthSquared(), 0.0f);
    }
}

TEST(ForceBuilderTest, LeftRightMirrorMirrorsTheFirstOutput) {
    auto straight = makeBuilder(allGroupsProfile(), Morva::Profile::MorvaProfile_2());
    auto mirror = makeBuilder(allGroupsProfile(), Morva::Profile::MorvaProfile_2());
    std::mt19937 random(11);
    bool moved = false;
    for (int i = 0; i < 500; ++i) {
        const SourceOutput record = randomRecord(random, 1.5f);
        straight->build(record);
        mirror->build(mirrored(record));
        ASSERT_NEAR(straight->getFirstOutput(), -mirror->getFirstOutput(), 1e-6f) << i;
        ASSERT_NEAR(straight->getSecondOutput(), mirror->getSecondOutput(), 1e-6f) << i;
        moved = moved || std::fabs(straight->getFirstOutput()) > 0.05f;
    }
    EXPECT_TRUE(moved);
}

TEST(ForceBuilderTest, ResetGivesTheOutputsOfAFreshBuilder) {
    auto used = makeBuilder(allGroupsProfile(), Morva::Profile::MorvaProfile_2());
    std::mt19937 random(3);
    for (int i = 0; i < 500; ++i) {
        used->build(randomRecord(random, 2.0f));
    }
    used->reset();
    EXPECT_EQ(used->getFirstOutput(), 0.0f);
    EXPECT_EQ(used->getSecondOutput(), 0.0f);
    auto fresh = makeBuilder(allGroupsProfile(), Morva::Profile::MorvaProfile_2());
    SourceOutput zero;
    zero.valid = true;
    for (int i = 0; i < 400; ++i) {
        used->build(zero);
        fresh->build(zero);
        ASSERT_TRUE(sameBits(used->getFirstOutput(), fresh->getFirstOutput())) << i;
        ASSERT_TRUE(sameBits(used->getSecondOutput(), fresh->getSecondOutput())) << i;
        ASSERT_TRUE(sameBits(used->getChannelForces()[0], fresh->getChannelForces()[0])) << i;
        ASSERT_TRUE(sameBits(used->getChannelForces()[1], fresh->getChannelForces()[1])) << i;
    }
}

Source::Profile::SourceProfile_1 strongestProfile() {
    Source::Profile::SourceProfile_1 profile = allGroupsProfile();
    for (auto& group : profile.groups) {
        group.mixfactor = 20.0f;
        group.boost = 100.0f;
        group.z_mixfactor = 20.0f;
        for (int a = 0; a < 3; ++a) {
            group.multiplier_pos[a] = 20.0f;
            group.multiplier_neg[a] = 20.0f;
            for (int b = 0; b < 7; ++b) {
                group.equalizer[b][a] = 100.0f;
            }
        }
    }
    profile.mixfactor_4 = 20.0f;
    profile.mixfactor_4_1 = 20.0f;
    profile.boost_4 = 100.0f;
    profile.boost_4_1 = 100.0f;
    return profile;
}

TEST(ForceBuilderTest, OutputsStayWithinOneForAnyInput) {
    Morva::Profile::MorvaProfile_2 seat;
    seat.shortforce_gain = 2.0f;
    seat.longforce_gain = 2.0f;
    seat.overall_gain = 2.0f;
    seat.sensitivity_gain = 2.0f;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float extremes[] = {
        0.0f,  1e30f, -1e30f, std::numeric_limits<float>::max(),        -std::numeric_limits<float>::max(),
        inf,   -inf,  nan,    std::numeric_limits<float>::denorm_min(), 50.0f,
        -50.0f};
    for (const auto& profile : {strongestProfile(), allGroupsProfile()}) {
        auto builder = makeBuilder(profile, seat);
        std::mt19937 random(5);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(extremes) / sizeof(float)) - 1);
        std::uniform_int_distribution<int> kind(0, 2);
        for (int i = 0; i < 4000; ++i) {
            SourceOutput record = randomRecord(random, 5.0f);
            if (kind(random) == 0) {
                for (GPVector3* v : {&record.trajectory, &record.handling, &record.attitude, &record.fx}) {
                    for (int lane = 0; lane < 4; ++lane) {
                        if (kind(random) == 0) {
                            (*v)[lane] = extremes[pick(random)];
                        }
                    }
                }
            }
            builder->build(record);
            const float first = builder->getFirstOutput();
            const float second = builder->getSecondOutput();
            ASSERT_TRUE(std::isfinite(first) && std::isfinite(second)) << i;
            ASSERT_LE(std::fabs(first), 1.0f) << i;
            ASSERT_LE(std::fabs(second), 1.0f) << i;
            ASSERT_TRUE(std::isfinite(builder->getChannelForces()[0])) << i;
        }
    }
}

TEST(ForceBuilderTest, NonFiniteComponentsCountAsZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto poisoned = makeBuilder(allGroupsProfile(), Morva::Profile::MorvaProfile_2());
    auto clean = makeBuilder(allGroupsProfile(), Morva::Profile::MorvaProfile_2());
    std::mt19937 random(9);
    for (int i = 0; i < 300; ++i) {
        SourceOutput record = randomRecord(random, 1.0f);
        SourceOutput zeroed = record;
        if (i % 7 == 3) {
            record.trajectory.x = nan;
            record.handling.y = inf;
            record.attitude.z = -inf;
            record.fx.w = nan;
            zeroed.trajectory.x = 0.0f;
            zeroed.handling.y = 0.0f;
            zeroed.attitude.z = 0.0f;
            zeroed.fx.w = 0.0f;
        }
        poisoned->build(record);
        clean->build(zeroed);
        ASSERT_TRUE(sameBits(poisoned->getFirstOutput(), clean->getFirstOutput())) << i;
        ASSERT_TRUE(sameBits(poisoned->getSecondOutput(), clean->getSecondOutput())) << i;
    }
}

}  // namespace
