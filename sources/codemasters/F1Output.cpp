#include "sources/codemasters/F1Output.h"

#include <cmath>

#include "core/log/Log.h"
#include "sources/interface/HoldRequest.h"

namespace Source::CodeMasters {

using core::matrix::GPVector3;

void computeF1Output(const CarSample& now, const CarSample& before, bool moving, RotationRates& rates,
                     const GPVector3& handlingLever, F1TimeRule timeRule, const char* location, SourceOutput& output) {
    if (now.time == 0.0f) {
        output.valid = false;
        return;
    }
    const float dt = now.time - before.time;
    if (timeRule == F1TimeRule::Legacy) {
        if (!(dt > 0.0f)) {
            output.valid = false;
            return;
        }
        beginValidOutput(output);
    } else {
        beginValidOutput(output);
        if (!(dt > 0.0f)) {
            MORVA_LOG_WARNING(location, "Negative DT: " << dt);
            output.valid = false;
            return;
        }
        MORVA_LOG_WARNING(location, "DT: " << dt);
    }
    if (dt > 0.125f) {
        MORVA_LOG_WARNING(location, "Delta time discontinuity");
        requestHold(output, 1.0f);
    }
    if ((now.position - before.position).length() > 10.0f) {
        MORVA_LOG_WARNING(location, "Position discontinuity");
        requestHold(output, 1.0f);
    }

    const VehicleFrame frame(now.lateral, now.forward);
    if (!frame.isUsable()) {
        MORVA_LOG_WARNING(location, "Matrix error");
        output.valid = false;
        return;
    }
    const GPVector3 acceleration = divide(now.velocity - before.velocity, dt);
    output.trajectory = frame.toVehicle(acceleration) * -perG;

    const VehicleFrame previousFrame(before.lateral, before.forward);
    rates.push(frame.toVehicle(frame.worldRotationRateSince(previousFrame, dt)));

    if (moving && rates.hasPreviousRotationRate) {
        const GPVector3 rotationAcceleration = divide(rates.current - rates.previous, dt);
        if (rotationAcceleration.lengthSquared() > 40000.0f) {
            requestHold(output, 0.5f);
            rates.hasRotationRate = false;
            rates.hasPreviousRotationRate = false;
        }
        output.handling = handlingLever.cross(rotationAcceleration) * perG;
    } else {
        output.handling.setZero();
    }

    // Overflowing arithmetic gives infinities as well as NaNs: neither may reach the seat.
    if (!std::isfinite(output.trajectory.lengthSquared())) {
        MORVA_LOG_WARNING(location, "Trajectory force corrupt");
        output.valid = false;
        return;
    }
    if (!std::isfinite(output.handling.lengthSquared())) {
        MORVA_LOG_WARNING(location, "Handling force corrupt");
        output.valid = false;
        return;
    }
    output.fx.setZero();
    output.attitude = frame.attitude();
}

}  // namespace Source::CodeMasters
