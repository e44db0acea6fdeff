#include "engine/effects/FXTruck.h"

#include <algorithm>
#include <cmath>

#include "core/matrix/Finite.h"

namespace Source::FX {

using core::matrix::finiteOrZero;

FXTruck::FXTruck() : rpm(0.0f), maxRpm(0.0f), speed(0.0f) {
    engineReader.setData(rumbleSamples, rumbleSampleCount, false, rumbleSampleCount / 5, 1);
    roadReader.setData(rumbleSamples, rumbleSampleCount, false, rumbleSampleCount / 5, 1);
}

FXTruck::~FXTruck() = default;

bool FXTruck::update(float aSpeed, float aRpm, float aMaxRpm) {
    aSpeed = finiteOrZero(aSpeed);
    aRpm = finiteOrZero(aRpm);
    aMaxRpm = finiteOrZero(aMaxRpm);

    float d = 0.0f;
    float engineAmplitude = 0.0f;
    if (aMaxRpm != 0.0f) {
        d = aRpm / aMaxRpm;
        if (d > 0.01f) {
            const float u = std::fabs(2.0f * d - 1.0f);
            engineAmplitude = 0.9f * static_cast<float>(std::pow(static_cast<double>(u), 3.0)) + 0.1f;
        }
    }
    engineReader.setSpeed(std::max(0.0f, d + 0.75f));
    engineReader.next();
    fx = engineReader.output * engineAmplitude;

    const float f = aSpeed * 0.25f;
    const float roadAmplitude = 0.5f * std::min(1.0f, f);
    roadReader.setSpeed(std::max(0.0f, std::min(5.0f, std::max(0.5f, f))));
    roadReader.next();
    fx = fx + roadReader.output * roadAmplitude;

    rpm = aRpm;
    maxRpm = aMaxRpm;
    speed = aSpeed;
    return true;
}

bool FXTruck::refresh() {
    return update(speed, rpm, maxRpm);
}

}  // namespace Source::FX
