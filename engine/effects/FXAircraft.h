#pragma once

#include <cstdint>

#include "engine/effects/FXVariableSpeedReader.h"

namespace Source::FX {

// Engine vibration and ground rumble of an aircraft. Call update once per tick with the
// aircraft's state, or refresh when no new telemetry arrived; fx holds the effects vector.
class FXAircraft : public core::matrix::AlignedObject {
public:
    FXAircraft();
    virtual ~FXAircraft();

    // mass in kg, ground speed in m/s, engine power in percent, surface class (0 in the air);
    // the two further values are only kept for refresh. Non-finite inputs count as 0.
    bool update(float mass, float groundSpeed, float enginePercent, std::int32_t surfaceClass, float further1,
                float further2);
    bool refresh();

    const core::matrix::GPVector3& getFX() const { return fx; }
    const FXVariableSpeedReader& getEngineReader() const { return engineReader; }
    const FXVariableSpeedReader& getRumbleReader() const { return rumbleReader; }

    core::matrix::GPVector3 fx;

private:
    FXVariableSpeedReader engineReader;
    FXVariableSpeedReader rumbleReader;
    float mass;
    float groundSpeed;
    float enginePercent;
    std::int32_t surfaceClass;
    float further1;
    float further2;
};

}  // namespace Source::FX
