#include "core/filter/SensitivityAdjuster.h"

#include <cmath>

#include "core/exception/StringException.h"

namespace core::filter {

namespace {

// ((1 + 4su)^(1/s) - 1) / ((1 + 4s)^(1/s) - 1), with 4su formed as 4u / (1/s).
float shape(float s, float u) {
    const float inverse = 1.0f / s;
    const float top =
        static_cast<float>(std::pow(static_cast<double>(1.0f + 4.0f * u / inverse), static_cast<double>(inverse)));
    const float bottom =
        static_cast<float>(std::pow(static_cast<double>(1.0f + 4.0f / inverse), static_cast<double>(inverse)));
    return (top - 1.0f) / (bottom - 1.0f);
}

}  // namespace

SensitivityAdjuster::SensitivityAdjuster() : output(0.0f), curve{} {
    setSlopes(1.0f, 1.0f);
}

SensitivityAdjuster::~SensitivityAdjuster() = default;

void SensitivityAdjuster::setSlopes(float a, float b) {
    if (!(a > 0.0f) || !(b > 0.0f)) {
        throw core::exception::StringException("only slopes >0 allowed ");
    }
    for (int i = 0; i < curveSize; ++i) {
        const float t = static_cast<float>(i) / 511.0f;
        curve[i] = 0.5f * ((1.0f - shape(b, 1.0f - t)) * (t + 0.5f) + shape(a, t) * (1.5f - t));
    }
}

void SensitivityAdjuster::setBoost(float boost) {
    setSlopes(boost, 1.0f);
}

void SensitivityAdjuster::process(float x) {
    if (!std::isfinite(x)) {
        output = 0.0f;
        return;
    }
    if (x < 0.0f) {
        throw core::exception::StringException("Amplitude outside [0-1]");
    }
    if (x > 1.0f) {
        output = x;
        return;
    }
    if (x == 1.0f) {
        output = curve[curveSize - 1];
        return;
    }
    const float p = 511.0f * x;
    int k = static_cast<int>(p);
    if (k > curveSize - 2) {
        k = curveSize - 2;
    }
    const float f = p - static_cast<float>(k);
    output = (1.0f - f) * curve[k] + f * curve[k + 1];
}

}  // namespace core::filter
