#include "plugins/rfactorfamily/RFactorTelemetryWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "plugins/kartracingpro/KRPHostLayout.h"
#include "plugins/kartracingpro/KartDataCopy.h"
#include "plugins/rfactor/RFactorHostLayout.h"
#include "plugins/rfactor2/RFactor2HostLayout.h"

using Plugin::RFactorFamily::HostTelemetryLayout;
using Plugin::RFactorFamily::RFactorTelemetryWriter;

namespace {

// A host block with value v(i) = base + i at the i-th number of every vector of the layout
// (orientation rows numbered 0 to 8), in the host's number type; 0xCD elsewhere.
std::vector<unsigned char> hostBlock(const HostTelemetryLayout& layout, double timeStep, double base) {
    std::vector<unsigned char> block(layout.extent() + 64, 0xCD);
    auto put = [&](std::size_t offset, double value) {
        if (layout.number == HostTelemetryLayout::Number::Double) {
            std::memcpy(block.data() + offset, &value, sizeof value);
        } else {
            const float f = static_cast<float>(value);
            std::memcpy(block.data() + offset, &f, sizeof f);
        }
    };
    if (layout.timeStep != HostTelemetryLayout::noTimeStep) {
        put(layout.timeStep, timeStep);
    }
    const std::size_t vectors[] = {layout.position, layout.velocity, layout.acceleration, layout.rotation};
    for (std::size_t v = 0; v < 4; ++v) {
        for (std::size_t i = 0; i < 3; ++i) {
            put(vectors[v] + i * layout.numberSize(), base + 10.0 * v + i);
        }
    }
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t i = 0; i < 3; ++i) {
            put(layout.orientationRows[row] + i * layout.numberSize(), base + 100.0 + 3 * row + i);
        }
    }
    return block;
}

void expectValues(const RFactorTelemetry& r, double base) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(r.position[i], static_cast<float>(base + i));
        EXPECT_FLOAT_EQ(r.velocity[i], static_cast<float>(base + 10 + i));
        EXPECT_FLOAT_EQ(r.acceleration[i], static_cast<float>(base + 20 + i));
        EXPECT_FLOAT_EQ(r.rotation[i], static_cast<float>(base + 30 + i));
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(r.orientation[i], static_cast<float>(base + 100 + i));
    }
}

void expectReset(const RFactorTelemetry& r) {
    RFactorTelemetry expected{};
    expected.orientation[0] = expected.orientation[4] = expected.orientation[8] = 1.0f;
    EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0);
}

struct HostCase {
    const char* name;
    HostTelemetryLayout layout;
};

void PrintTo(const HostCase& c, std::ostream* os) {
    *os << c.name;
}

class EachHost : public testing::TestWithParam<HostCase> {};

}  // namespace

TEST_P(EachHost, UpdatesCountFromOneAfterAResetAndTakeEveryValueFromItsPlace) {
    const HostTelemetryLayout& layout = GetParam().layout;
    RFactorTelemetryWriter writer;
    expectReset(writer.record());

    const bool measured = layout.timeStep == HostTelemetryLayout::noTimeStep;
    const auto first = hostBlock(layout, 0.0025, 1.5);
    measured ? writer.update(layout, first.data(), 0.004f) : writer.update(layout, first.data());
    EXPECT_EQ(writer.record().counter, 1);
    EXPECT_FLOAT_EQ(writer.record().dt, measured ? 0.004f : 0.0025f);
    expectValues(writer.record(), 1.5);

    const auto second = hostBlock(layout, 0.005, -40.25);
    measured ? writer.update(layout, second.data(), 0.01f) : writer.update(layout, second.data());
    EXPECT_EQ(writer.record().counter, 2);
    expectValues(writer.record(), -40.25);

    writer.reset();
    expectReset(writer.record());
    measured ? writer.update(layout, first.data(), 0.004f) : writer.update(layout, first.data());
    EXPECT_EQ(writer.record().counter, 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, EachHost,
                         testing::Values(HostCase{"rFactor2", Plugin::RFactor2::hostLayout},
                                         HostCase{"rFactor", Plugin::RFactor::hostLayout},
                                         HostCase{"KartRacingPro", Plugin::KartRacingPro::hostLayout}),
                         [](const testing::TestParamInfo<HostCase>& info) { return info.param.name; });

TEST(RFactorTelemetryWriter, RoundsRFactor2sDoublesAndTakesTheHeightFromTheThirdComponent) {
    std::vector<unsigned char> block(Plugin::RFactor2::hostLayout.extent(), 0);
    const double height = 123.456789012345;
    std::memcpy(block.data() + 160 + 16, &height, sizeof height);
    RFactorTelemetryWriter writer;
    writer.update(Plugin::RFactor2::hostLayout, block.data());
    EXPECT_EQ(writer.record().position[2], static_cast<float>(height));
    EXPECT_EQ(writer.record().position[0], 0.0f);
}

TEST(KartDataCopy, CopiesAtMostTheKartDataAndZeroesWhatTheHostDidNotGive) {
    using Plugin::KartRacingPro::KartDataCopy;
    std::vector<unsigned char> large(300, 0x11);
    std::vector<unsigned char> small(120, 0x22);
    KartDataCopy copy;
    copy.copy(large.data(), static_cast<int>(large.size()));
    EXPECT_EQ(std::vector<unsigned char>(copy.bytes(), copy.bytes() + KartDataCopy::size),
              std::vector<unsigned char>(KartDataCopy::size, 0x11));

    copy.copy(small.data(), static_cast<int>(small.size()));
    std::vector<unsigned char> expected(KartDataCopy::size, 0);
    std::fill(expected.begin(), expected.begin() + 120, 0x22);
    EXPECT_EQ(std::vector<unsigned char>(copy.bytes(), copy.bytes() + KartDataCopy::size), expected);

    for (int size : {0, -1, -176}) {
        copy.copy(large.data(), size);
    }
    copy.copy(nullptr, 176);
    EXPECT_EQ(std::vector<unsigned char>(copy.bytes(), copy.bytes() + KartDataCopy::size), expected);
}
