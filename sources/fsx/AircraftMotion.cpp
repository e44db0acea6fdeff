#include "sources/fsx/AircraftMotion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"

namespace Source::FSX {

namespace {

using core::matrix::allFinite;
using core::matrix::fitsInFloat;
using core::matrix::GPVector3;

// The float nearest a double, with the out-of-range values going to infinity as the
// hardware would.
float toFloat(double value) {
    if (value > FLT_MAX) {
        return INFINITY;
    }
    if (value < -FLT_MAX) {
        return -INFINITY;
    }
    return static_cast<float>(value);
}

GPVector3 vectorOf(double x, double y, double z) {
    return GPVector3(toFloat(x), toFloat(y), toFloat(z));
}

// Every datum that reaches the output, as the floats the computation uses: a double beyond
// the float range counts as not finite.
bool usedValuesFinite(const FS2020Telemetry& data) {
    const auto inRange = [](const double (&v)[3]) {
        return fitsInFloat(v[0]) && fitsInFloat(v[1]) && fitsInFloat(v[2]);
    };
    return inRange(data.worldVelocity) && inRange(data.worldAcceleration) && inRange(data.bodyRotationVelocity) &&
           isFinite(GPVector3(data.pitch, data.bank, data.heading)) &&
           isFinite(GPVector3(data.totalWeight, data.trueAirspeed, data.groundSpeed)) &&
           allFinite(data.enginePercent, std::size(data.enginePercent));
}

}  // namespace

AircraftMotion::AircraftMotion(const Settings& motionSettings, const core::matrix::GPVector3& lever,
                               std::unique_ptr<RotationDifferentiator> rotation)
    : settings(motionSettings), handlingLever(lever), differentiator(std::move(rotation)) {}

AircraftMotion::~AircraftMotion() = default;

std::int32_t AircraftMotion::surfaceClass(const FS2020Telemetry& data) {
    if (data.onGround != 1) {
        return 0;
    }
    switch (data.surfaceType) {
        case 1:
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 11:
        case 12:
        case 14:
        case 21:
            return 1;
        case 2:
            return 3;
        default:
            return 2;
    }
}

void AircraftMotion::updateEffects(const FS2020Telemetry& data) {
    const bool onGround = data.onGround == 1;
    const float speed = onGround ? data.groundSpeed * 0.3048f : data.trueAirspeed * 0.514444f;
    float engine = 0.0f;
    for (const float percent : data.enginePercent) {
        engine = std::max(engine, std::fabs(percent));
    }
    effects.update(data.totalWeight * 0.45359f, speed, engine, surfaceClass(data), 0.0f, 0.0f);
}

void AircraftMotion::pause(SourceOutput& output) {
    output.valid = false;
    lastOutput = output;
}

void AircraftMotion::produce(const FS2020Telemetry& data, bool newData, SourceOutput& output) {
    // Such data is not taken: the effects, the differentiator and the output that later ticks
    // repeat stay as they were.
    if (newData && !usedValuesFinite(data)) {
        if (!recordCorrupt) {
            MORVA_LOG_WARNING(settings.logLocation, "Record values not finite, record ignored");
            recordCorrupt = true;
        }
        output.valid = false;
        return;
    }
    if (!newData && recordCorrupt) {
        output.valid = false;
        return;
    }
    recordCorrupt = false;
    if (newData) {
        updateEffects(data);
    } else {
        effects.refresh();
    }
    const GPVector3 fx = effects.getFX();
    if (!isFinite(fx)) {
        MORVA_LOG_WARNING(settings.logLocation, "FX error");
        output.valid = false;
        return;
    }
    if (!newData) {
        output = lastOutput;
        output.fx = fx;
        return;
    }
    output.valid = true;
    output.hold = false;
    output.holdTime = 0.0f;

    // World axes to the aircraft's body axes: heading, then pitch, then bank.
    core::matrix::Matrix4 yaw;
    core::matrix::Matrix4 pitch;
    core::matrix::Matrix4 bank;
    yaw.setRotationY(-data.heading);
    pitch.setRotationX(-data.pitch);
    bank.setRotationZ(-data.bank);
    const core::matrix::Matrix4 m = yaw * pitch * bank;
    if (!std::isfinite(m.determinant())) {
        MORVA_LOG_WARNING(settings.logLocation, "Matrix error");
        output.valid = false;
        output.fx = fx;
        return;
    }
    const GPVector3 gravity = m.transformPoint(GPVector3(0.0f, -1.0f, 0.0f));
    const GPVector3 acceleration =
        m.transformPoint(vectorOf(data.worldAcceleration[0], data.worldAcceleration[1], data.worldAcceleration[2]));
    const GPVector3 velocity =
        m.transformPoint(vectorOf(data.worldVelocity[0], data.worldVelocity[1], data.worldVelocity[2]));
    const GPVector3 rotation =
        vectorOf(data.bodyRotationVelocity[0], data.bodyRotationVelocity[1], data.bodyRotationVelocity[2]);

    GPVector3 felt = acceleration;
    if (settings.rotationInAcceleration) {
        felt += rotation.cross(velocity);
    }
    const GPVector3 u = -felt * feetToG;
    if (!isFinite(u)) {
        MORVA_LOG_WARNING(settings.logLocation, "COGAcceleration Error");
        output.valid = false;
        output.fx = fx;
        return;
    }
    output.trajectory = GPVector3(u.x + gravity.x, u.z + gravity.z, u.y + gravity.y + 1.0f);

    const double vx = data.worldVelocity[0];
    const double vy = data.worldVelocity[1];
    const double vz = data.worldVelocity[2];
    if (std::sqrt(vx * vx + vy * vy + vz * vz) >= rotationSpeed) {
        const RotationDifferentiator::Step step = differentiator->step(rotation);
        if (step.holdTime > 0.0f) {
            output.hold = true;
            output.holdTime = std::max(output.holdTime, step.holdTime);
        }
        const GPVector3 h = step.rate.cross(handlingLever) * -metresToG;
        if (!isFinite(h)) {
            MORVA_LOG_WARNING(settings.logLocation, "rotation2Acceleration error");
            // An overflowing rate would stay in the differentiator's history.
            differentiator->reset();
            output.valid = false;
            output.fx = fx;
            return;
        }
        output.handling = GPVector3(settings.handlingXSign * h.x, h.z, h.y);
    } else {
        output.handling.setZero();
        differentiator->reset();
    }
    // The tilt is already part of trajectory.
    output.attitude.setZero();
    output.fx = fx;
    lastOutput = output;
}

}  // namespace Source::FSX
