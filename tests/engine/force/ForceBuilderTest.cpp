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

// The profiles of force_reference.py: every group on, each with its own z share,
// multipliers, sensitivity and band gains.
Source::Profile::SourceProfile_1 referenceSourceProfile(bool groupsEnabled) {
    Source::Profile::SourceProfile_1 profile = allGroupsProfile();
    struct Group {
        float mix, boost, z, positive[3], negative[3];
    };
    const Group groups[3] = {{1.2f, 1.5f, 0.25f, {1.0f, 1.1f, 0.9f}, {0.8f, 1.3f, 1.2f}},
                             {0.9f, 0.8f, 0.6f, {1.2f, 0.7f, 1.0f}, {1.0f, 1.0f, 1.4f}},
                             {0.7f, 1.0f, 1.1f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}};
    for (int g = 0; g < 3; ++g) {
        Source::Profile::ForceGroup& group = profile.groups[g];
        group.enabled = groupsEnabled;
        group.mixfactor = groups[g].mix;
        group.boost = groups[g].boost;
        group.z_mixfactor = groups[g].z;
        for (int a = 0; a < 3; ++a) {
            group.multiplier_pos[a] = groups[g].positive[a];
            group.multiplier_neg[a] = groups[g].negative[a];
        }
    }
    for (int b = 0; b < 3; ++b) {
        profile.groups[0].equalizer[b][1] = 1.2f;
        profile.groups[0].equalizer[b][2] = 0.8f;
    }
    for (int b = 0; b < 7; ++b) {
        for (int a = 0; a < 3; ++a) {
            profile.groups[2].equalizer[b][a] = b < 4 ? 0.5f : 1.5f;
        }
    }
    profile.mixfactor_4 = 1.3f;
    profile.boost_4 = 1.2f;
    profile.z_mixfactor_4 = 0.4f;
    profile.mixfactor_4_1 = 0.8f;
    profile.boost_4_1 = 1.0f;
    return profile;
}

Morva::Profile::MorvaProfile_2 referenceSeatProfile() {
    Morva::Profile::MorvaProfile_2 seat;
    seat.shortforce_gain = 1.2f;
    seat.longforce_gain = 0.8f;
    seat.overall_gain = 1.1f;
    seat.sensitivity_gain = 1.3f;
    seat.holdingforce_gain = 0.75f;
    return seat;
}

TEST(ForceBuilderTest, ConstantRecordsGiveTheReferenceModelsValues) {
    struct Record {
        const char* name;
        bool groupsEnabled;
        GPVector3 trajectory, handling, attitude, fx;
    };
    const Record records[] = {
        {"accelerating right", true, {0.3f, 0.4f, 0.2f}, {0.2f, 0.25f, -0.3f}, {0.1f, -0.15f, 0.35f},
         {0.05f, 0.1f, -0.2f}},
        {"braking left", true, {-0.25f, -0.2f, 0.15f}, {-0.15f, -0.15f, 0.25f}, {-0.1f, -0.1f, -0.3f},
         {-0.05f, -0.05f, 0.2f}},
        {"standing, lateral only", true, {0.4f, 0.0f, 0.0f}, {}, {-0.1f, 0.0f, 0.0f}, {}},
        {"accelerating left", true, {-0.5f, 0.3f, -0.3f}, {-0.3f, 0.2f, 0.1f}, {0.0f, 0.15f, -0.2f},
         {0.0f, 0.1f, 0.1f}},
        {"effects only, bumps", false, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f},
         {-0.4f, 0.3f, 0.6f}},
    };
    struct Expected {
        int record, tick;
        float lateralChannel, longitudinalChannel, first, second;
    };
    // Values from force_reference.py: the record held from a fresh builder, seen after the tick.
    const Expected expected[] = {
        // accelerating right
        {0, 6, 0.66141504f, 0.780330777f, 0.535173953f, 0.588379145f},
        {0, 12, 0.593079209f, 0.892321587f, 0.481964111f, 0.812193215f},
        {0, 40, 0.572998047f, 0.818390965f, 0.467514813f, 0.795602679f},
        // braking left
        {1, 6, -0.490952134f, -0.657580614f, -0.158188134f, 0.158188149f},
        {1, 12, -0.433417231f, -0.685871542f, -0.0625927374f, 0.0987478271f},
        {1, 40, -0.420655131f, -0.641350031f, -0.0541614816f, 0.0871670544f},
        // standing, lateral only
        {2, 6, 0.464532316f, -0.0f, 0.269912153f, 0.300988406f},
        {2, 12, 0.456658125f, -0.0f, 0.22342436f, 0.297644436f},
        {2, 40, 0.429295659f, -0.0f, 0.213504434f, 0.282424748f},
        // accelerating left
        {3, 6, -0.710813522f, 0.834583461f, -0.67808497f, 0.943628728f},
        {3, 12, -0.665628433f, 0.717003584f, -0.519147217f, 0.73192507f},
        {3, 40, -0.635753214f, 0.713339865f, -0.504613698f, 0.706837475f},
        // effects only, bumps
        {4, 6, -0.423953593f, 0.0708375573f, 0.0f, 0.192324802f},
        {4, 12, -0.375097245f, 0.0622267276f, -0.206337199f, 0.300879061f},
        {4, 40, -0.355220616f, 0.058739908f, -0.191290125f, 0.279947221f},
    };
    // Float rounding only: a few units in the last place of values near 1.
    const float tolerance = 2e-6f;
    for (int r = 0; r < static_cast<int>(sizeof(records) / sizeof(records[0])); ++r) {
        const Record& record = records[r];
        auto builder = makeBuilder(referenceSourceProfile(record.groupsEnabled), referenceSeatProfile());
        SourceOutput input;
        input.trajectory = record.trajectory;
        input.handling = record.handling;
        input.attitude = record.attitude;
        input.fx = record.fx;
        input.valid = true;
        int tick = 0;
        for (const Expected& e : expected) {
            if (e.record != r) {
                continue;
            }
            while (tick < e.tick) {
                builder->build(input);
                ++tick;
            }
            EXPECT_NEAR(builder->getChannelForces()[0], e.lateralChannel, tolerance) << record.name << " tick " << tick;
            EXPECT_NEAR(builder->getChannelForces()[1], e.longitudinalChannel, tolerance)
                << record.name << " tick " << tick;
            EXPECT_NEAR(builder->getFirstOutput(), e.first, tolerance) << record.name << " tick " << tick;
            EXPECT_NEAR(builder->getSecondOutput(), e.second, tolerance) << record.name << " tick " << tick;
        }
    }
}

}  // namespace
