#include "plugins/scs/EuroTruckTelemetryComposer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using Plugin::Scs::EuroTruckTelemetryComposer;

namespace {

constexpr std::uint32_t timerRestart = 1;
constexpr std::uint64_t second = 1000000;

}  // namespace

TEST(EuroTruckTelemetryComposer, CountsFramesAndMeasuresDtFromThePreviousFrame) {
    EuroTruckTelemetryComposer composer;
    composer.frameStart(0, 5 * second);
    EXPECT_EQ(composer.record().counter, 1);
    EXPECT_EQ(composer.record().dt, 0.0f);  // the first frame
    composer.frameStart(0, 5 * second + 20000);
    EXPECT_EQ(composer.record().counter, 2);
    EXPECT_EQ(composer.record().dt, 0.02f);
    // Time that does not advance gives 0.
    composer.frameStart(0, 5 * second + 20000);
    EXPECT_EQ(composer.record().dt, 0.0f);
    // A timer restart is measured against the previous time; the next frame gives 0.
    composer.frameStart(timerRestart, 5 * second + 36000);
    EXPECT_EQ(composer.record().dt, 0.016f);
    composer.frameStart(0, 100);
    EXPECT_EQ(composer.record().dt, 0.0f);
    composer.frameStart(0, 10100);
    EXPECT_EQ(composer.record().dt, 0.01f);
    // Time going back is a negative step, not a huge one.
    composer.frameStart(0, 100);
    EXPECT_EQ(composer.record().dt, -0.01f);
    EXPECT_EQ(composer.record().counter, 7);
}

TEST(EuroTruckTelemetryComposer, DtStaysExactAfterManyHoursOfPlay) {
    // 11 hours in, frames 1/60 s apart (at whole microseconds, as the game gives them).
    EuroTruckTelemetryComposer composer;
    const std::uint64_t start = 11ull * 3600 * second;
    composer.frameStart(0, start);
    std::uint64_t previous = start;
    for (int frame = 1; frame <= 600; ++frame) {
        const std::uint64_t now = start + static_cast<std::uint64_t>(std::llround(frame * 1e6 / 60.0));
        composer.frameStart(0, now);
        EXPECT_NEAR(composer.record().dt, static_cast<double>(now - previous) / 1e6, 1e-6) << frame;
        previous = now;
    }
    // 144 frames a second after 18 hours: no frame reads as dt 0.
    const std::uint64_t later = 18ull * 3600 * second;
    composer.frameStart(timerRestart, later);
    composer.frameStart(0, later);
    for (int frame = 1; frame <= 144; ++frame) {
        composer.frameStart(0, later + static_cast<std::uint64_t>(std::llround(frame * 1e6 / 144.0)));
        EXPECT_GT(composer.record().dt, 0.0069f) << frame;
    }
}

TEST(EuroTruckTelemetryComposer, StoresValuesAtTheirFieldsOnly) {
    EuroTruckTelemetryComposer composer;
    composer.storeVector(EuroTruckTelemetryComposer::linearAcceleration, 1, 2, 3);
    composer.storeVector(EuroTruckTelemetryComposer::linearVelocity, 4, 5, 6);
    composer.storeVector(EuroTruckTelemetryComposer::angularVelocity, 7, 8, 9);
    composer.storeVector(EuroTruckTelemetryComposer::angularAcceleration, 10, 11, 12);
    composer.storeVector(EuroTruckTelemetryComposer::cabinAngularAcceleration, 13, 14, 15);
    composer.storeVector(EuroTruckTelemetryComposer::placementOrientation, 16, 17, 18);
    composer.storeVector(EuroTruckTelemetryComposer::cabinOrientation, 19, 20, 21);
    composer.setRpmLimit(22);
    composer.storeFloat(EuroTruckTelemetryComposer::rpm, 23);
    float values[25];
    std::memcpy(values, &composer.record(), sizeof values);
    for (int i = 2; i < 25; ++i) {
        EXPECT_EQ(values[i], static_cast<float>(i - 1)) << i;
    }
    // Offsets that are not a channel's field change nothing.
    const EuroTruckTelemetry before = composer.record();
    for (std::size_t offset : {std::size_t{0}, std::size_t{4}, std::size_t{9}, std::size_t{97}, std::size_t{100},
                               std::numeric_limits<std::size_t>::max() / 2}) {
        composer.storeVector(offset, -1, -1, -1);
        composer.storeFloat(offset, -1);
    }
    composer.storeVector(96, -1, -1, -1);
    EXPECT_EQ(std::memcmp(&before, &composer.record(), sizeof before), 0);
}

TEST(EuroTruckTelemetryComposer, ARestartZeroesTheRecordAndKeepsCounting) {
    EuroTruckTelemetryComposer composer;
    composer.frameStart(0, second);
    composer.frameStart(0, 2 * second);
    composer.storeFloat(EuroTruckTelemetryComposer::rpm, 1200);
    composer.restart();
    const EuroTruckTelemetry zero{};
    EXPECT_EQ(std::memcmp(&zero, &composer.record(), sizeof zero), 0);
    composer.frameStart(0, 3 * second);
    EXPECT_EQ(composer.record().counter, 3);
    EXPECT_EQ(composer.record().dt, 0.0f);
}
