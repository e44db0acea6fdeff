#include "gui/main/DisplayForcesDialogData.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

namespace GUI {

DisplayForcesDialogData::DisplayForcesDialogData() {
    reset();
}

DisplayForcesDialogData::~DisplayForcesDialogData() = default;

void DisplayForcesDialogData::reset() {
    for (int g = 0; g < groupCount; ++g) {
        average[g].setZero();
        maximum[g].setZero();
        minimum[g].setZero();
    }
    for (int c = 0; c < 2; ++c) {
        channelAverage[c] = 0.0f;
        channelMaximum[c] = 0.0f;
        channelMinimum[c] = 0.0f;
    }
}

void DisplayForcesDialogData::update(const core::matrix::GPVector3& trajectory, const core::matrix::GPVector3& handling,
                                     const core::matrix::GPVector3& attitude, const core::matrix::GPVector3& effects,
                                     float first, float second) {
    const core::matrix::GPVector3* inputs[groupCount] = {&trajectory, &handling, &attitude, &effects};
    const __m128 weight = _mm_set1_ps(49.0f);
    const __m128 scale = _mm_set1_ps(0.02f);
    for (int g = 0; g < groupCount; ++g) {
        // A non-finite lane would stay in its average for good: that lane keeps its average.
        const __m128 input = inputs[g]->load();
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(input, input), _mm_setzero_ps());
        const __m128 previous = average[g].load();
        const __m128 next = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(weight, previous), input), scale);
        const __m128 smoothed = _mm_or_ps(_mm_and_ps(finite, next), _mm_andnot_ps(finite, previous));
        average[g].store(smoothed);
        maximum[g].store(_mm_max_ps(maximum[g].load(), smoothed));
        minimum[g].store(_mm_min_ps(minimum[g].load(), smoothed));
    }
    const float channels[2] = {first, second};
    for (int c = 0; c < 2; ++c) {
        if (std::isfinite(channels[c])) {
            channelAverage[c] = (49.0f * channelAverage[c] + channels[c]) * 0.02f;
        }
        channelMaximum[c] = std::max(channelMaximum[c], channelAverage[c]);
        channelMinimum[c] = std::min(channelMinimum[c], channelAverage[c]);
    }
}

void DisplayForcesDialogData::getCellMagnitudes(float (&magnitudes)[cellCount]) const {
    int cell = 0;
    for (int g = 0; g < groupCount; ++g) {
        const bool attitudeBox = g == attitudeGroup;
        magnitudes[cell++] = std::fabs(-minimum[g].x);                               // Left
        magnitudes[cell++] = std::fabs(maximum[g].x);                                // Right
        magnitudes[cell++] = std::fabs(attitudeBox ? -minimum[g].y : maximum[g].y);  // Front
        magnitudes[cell++] = std::fabs(attitudeBox ? maximum[g].y : -minimum[g].y);  // Back
        magnitudes[cell++] = std::fabs(maximum[g].z);                                // Up
        magnitudes[cell++] = std::fabs(-minimum[g].z);                               // Down
    }
    magnitudes[cell++] = std::fabs(-channelMinimum[0]);  // final Left
    magnitudes[cell++] = std::fabs(channelMaximum[0]);   // final Right
    magnitudes[cell++] = std::fabs(channelMaximum[1]);   // final Front
    magnitudes[cell++] = std::fabs(-channelMinimum[1]);  // final Back
}

}  // namespace GUI
