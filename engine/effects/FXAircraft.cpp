#include "engine/effects/FXAircraft.h"

#include <algorithm>
#include <cmath>

#include "core/matrix/Finite.h"

namespace Source::FX {

using core::matrix::finiteOrZero;

FXAircraft::FXAircraft()
    : mass(0.0f), groundSpeed(0.0f), enginePercent(0.0f), surfaceClass(2), further1(0.0f), further2(0.0f) {
    engineReader.setData(engineSamples, engineSampleCount, true, engineSampleCount / 5, 1);
    rumbleReader.setData(rumbleSamples, rumbleSampleCount, false, rumbleSampleCount / 5, 50);
}

FXAircraft::~FXAircraft() = default;

bool FXAircraft::update(float aMass, float aGroundSpeed, float aEnginePercent, std::int32_t aSurfaceClass,
                        float aFurther1, float aFurther2) {
    aMass = finiteOrZero(aMass);
    aGroundSpeed = finiteOrZero(aGroundSpeed);
    aEnginePercent = finiteOrZero(aEnginePercent);

    const float k = static_cast<float>(std::log(100.0)) /
                    static_cast<float>(std::log(static_cast<double>(std::max(aMass, 1000.0f))));

    const float e = aEnginePercent / 100.0f;
    const float engineAmplitude = aEnginePercent != 0.0f ? 0.4f * k * (e + 0.5f) : 0.0f;
    engineReader.setSpeed(std::max(0.0f, e + 1.0f));
    engineReader.next();
    fx = engineReader.output * engineAmplitude;

    const float rumbleAmplitude =
        aSurfaceClass != 0 && aGroundSpeed > 0.1f ? 2.5f * k * std::min(1.0f, aGroundSpeed / 10.0f) : 0.0f;
    rumbleReader.setSpeed(std::max(0.0f, std::min(1.0f, std::max(0.5f, aGroundSpeed / 14.0f))));
    rumbleReader.next();
    fx = fx + rumbleReader.output * rumbleAmplitude;

    mass = aMass;
    groundSpeed = aGroundSpeed;
    enginePercent = aEnginePercent;
    surfaceClass = aSurfaceClass;
    further1 = aFurther1;
    further2 = aFurther2;
    return true;
}

bool FXAircraft::refresh() {
    return update(mass, groundSpeed, enginePercent, surfaceClass, further1, further2);
}

}  // namespace Source::FX
