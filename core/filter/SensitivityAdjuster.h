#pragma once

#include "core/matrix/AlignedObject.h"

namespace core::filter {

// Bends amplitudes in [0, 1] through a 512-point curve set by two slopes; slopes (1, 1) give
// the identity, a larger first slope lifts small amplitudes. Amplitudes above 1 pass unchanged.
class SensitivityAdjuster : public core::matrix::AlignedObject {
public:
    static constexpr int curveSize = 512;

    SensitivityAdjuster();
    virtual ~SensitivityAdjuster();

    void setSlopes(float a, float b);
    void setBoost(float boost);
    // A negative amplitude is rejected; a non-finite one gives 0.
    void process(float x);

    const float* getCurve() const { return curve; }

    float output;

private:
    float curve[curveSize];
};

}  // namespace core::filter
