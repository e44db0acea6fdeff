#pragma once

#include "engine/effects/FXVariableSpeedReader.h"

namespace Source::FX {

// Engine vibration and road rumble of a road vehicle. Call update once per tick, or refresh
// when no new telemetry arrived; fx holds the effects vector.
class FXTruck : public core::matrix::AlignedObject {
public:
    FXTruck();
    virtual ~FXTruck();

    // Non-finite inputs count as 0.
    bool update(float speed, float rpm, float maxRpm);
    bool refresh();

    const core::matrix::GPVector3& getFX() const { return fx; }
    const FXVariableSpeedReader& getEngineReader() const { return engineReader; }
    const FXVariableSpeedReader& getRoadReader() const { return roadReader; }

    core::matrix::GPVector3 fx;

private:
    FXVariableSpeedReader engineReader;
    FXVariableSpeedReader roadReader;
    float rpm;
    float maxRpm;
    float speed;
};

}  // namespace Source::FX
