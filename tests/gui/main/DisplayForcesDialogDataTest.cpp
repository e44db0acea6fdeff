#include "gui/main/DisplayForcesDialogData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "gui/main/ForceBarGeometry.h"

namespace {

using core::matrix::GPVector3;
using Data = GUI::DisplayForcesDialogData;

enum Cell { left, right, front, back, up, down };

float cell(const Data& data, int group, int which) {
    float magnitudes[Data::cellCount];
    data.getCellMagnitudes(magnitudes);
    return magnitudes[group * Data::cellsPerGroup + which];
}

TEST(DisplayForcesDialogData, SteadyForceClimbsTowardItsValueOnOneSideOnly) {
    auto data = std::make_unique<Data>();
    const GPVector3 zero;
    for (int i = 0; i < 400; ++i) {
        data->update(GPVector3(0.5f, 0.0f, 0.0f), zero, GPVector3(0.0f, 0.3f, -0.2f), zero, -0.4f, 0.7f);
    }
    EXPECT_NEAR(0.5f, cell(*data, Data::trajectoryGroup, right), 1e-3f);
    EXPECT_EQ(0.0f, cell(*data, Data::trajectoryGroup, left));
    // The attitude box shows a positive y under "Back".
    EXPECT_NEAR(0.3f, cell(*data, Data::attitudeGroup, back), 1e-3f);
    EXPECT_EQ(0.0f, cell(*data, Data::attitudeGroup, front));
    EXPECT_NEAR(0.2f, cell(*data, Data::attitudeGroup, down), 1e-3f);
    float magnitudes[Data::cellCount];
    data->getCellMagnitudes(magnitudes);
    const int finals = Data::groupCount * Data::cellsPerGroup;
    EXPECT_NEAR(0.4f, magnitudes[finals + 0], 1e-3f);  // final Left
    EXPECT_EQ(0.0f, magnitudes[finals + 1]);
    EXPECT_NEAR(0.7f, magnitudes[finals + 2], 1e-3f);  // final Front
    EXPECT_EQ(0.0f, magnitudes[finals + 3]);
}

TEST(DisplayForcesDialogData, SmoothingStepAndExtremesAfterReset) {
    auto data = std::make_unique<Data>();
    const GPVector3 zero;
    data->update(zero, GPVector3(1.0f, -1.0f, 2.0f), zero, zero, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(0.02f, data->average[Data::handlingGroup].x);
    EXPECT_FLOAT_EQ(0.04f, data->maximum[Data::handlingGroup].z);
    EXPECT_FLOAT_EQ(-0.02f, data->minimum[Data::handlingGroup].y);
    EXPECT_FLOAT_EQ(0.02f, data->channelMaximum[0]);
    // Going back to zero keeps the extremes.
    for (int i = 0; i < 300; ++i)
        data->update(zero, zero, zero, zero, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(0.04f, data->maximum[Data::handlingGroup].z);
    data->reset();
    float magnitudes[Data::cellCount];
    data->getCellMagnitudes(magnitudes);
    for (float m : magnitudes)
        EXPECT_EQ(0.0f, m);
}

TEST(DisplayForcesDialogData, NonFiniteValuesStayOutOfTheAverages) {
    auto data = std::make_unique<Data>();
    const GPVector3 zero;
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    data->update(GPVector3(1.0f, 1.0f, 1.0f), zero, zero, zero, 1.0f, 1.0f);
    data->update(GPVector3(nan, 1.0f, -inf), zero, zero, GPVector3(inf, 0.0f, 0.0f), nan, 1.0f);
    // The bad lanes keep their averages; the rest of that tick counts.
    const GPVector3& trajectory = data->average[Data::trajectoryGroup];
    EXPECT_FLOAT_EQ(0.02f, trajectory.x);
    EXPECT_FLOAT_EQ(0.0396f, trajectory.y);
    EXPECT_FLOAT_EQ(0.02f, trajectory.z);
    EXPECT_EQ(0.0f, data->average[Data::effectsGroup].x);
    EXPECT_FLOAT_EQ(0.02f, data->channelAverage[0]);
    EXPECT_FLOAT_EQ(0.0396f, data->channelAverage[1]);
    // Later ticks still move every average and every cell stays a number.
    for (int i = 0; i < 400; ++i)
        data->update(GPVector3(-0.5f, 0.0f, 0.0f), zero, zero, GPVector3(0.3f, 0.0f, 0.0f), -0.5f, 0.0f);
    EXPECT_NEAR(-0.5f, trajectory.x, 1e-3f);
    float magnitudes[Data::cellCount];
    data->getCellMagnitudes(magnitudes);
    for (float m : magnitudes)
        EXPECT_TRUE(std::isfinite(m));
    EXPECT_NEAR(0.5f, cell(*data, Data::trajectoryGroup, left), 1e-3f);
    EXPECT_NEAR(0.3f, cell(*data, Data::effectsGroup, right), 1e-3f);
}

TEST(ForceBarGeometry, ClampAndPositions) {
    EXPECT_EQ(1.0f, GUI::clampBarValue(1.2f));
    EXPECT_EQ(-1.0f, GUI::clampBarValue(-7.0f));
    EXPECT_EQ(0.25f, GUI::clampBarValue(0.25f));
    EXPECT_EQ(0.0f, GUI::clampBarValue(std::nanf("")));
    EXPECT_EQ(50, GUI::forceBarPosition(0.0f, 100, true));
    EXPECT_EQ(0, GUI::forceBarPosition(1.0f, 100, true));     // positive up
    EXPECT_EQ(100, GUI::forceBarPosition(1.0f, 100, false));  // positive right
    EXPECT_EQ(25, GUI::forceBarPosition(-0.5f, 101, false));  // 50 - trunc(25.25)
    EXPECT_EQ(12, GUI::forceBarGridLine(1, 100));
    EXPECT_EQ(87, GUI::forceBarGridLine(7, 100));
}

}  // namespace
