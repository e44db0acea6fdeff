#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/matrix/Matrix4.h"
#include "sources/interface/SourceOutput.h"

namespace Source::CodeMasters {

// The car's frame from the two unit vectors of its lateral (right) and longitudinal
// (forward) axes in world axes, whose vertical axis is y. The up axis is their cross
// product, and a world vector w becomes the vehicle vector (w . L, w . F, w . U).
class alignas(16) VehicleFrame : public core::matrix::AlignedObject {
public:
    VehicleFrame(const core::matrix::GPVector3& lateral, const core::matrix::GPVector3& forward);

    const core::matrix::GPVector3& lateral() const { return lateralAxis; }
    const core::matrix::GPVector3& forward() const { return forwardAxis; }
    const core::matrix::GPVector3& up() const { return upAxis; }

    // False when the frame holds values that are not finite numbers (the determinant is
    // not finite), so that nothing derived from it can be trusted.
    bool isUsable() const;
    core::matrix::GPVector3 toVehicle(const core::matrix::GPVector3& world) const;
    // The world's down direction in vehicle axes plus 1 on z: zero when the car is level.
    core::matrix::GPVector3 attitude() const;
    // The rotation rate in world axes (rad/s) that turned previous into this frame in dt.
    core::matrix::GPVector3 worldRotationRateSince(const VehicleFrame& previous, float dt) const;

private:
    core::matrix::GPVector3 lateralAxis;
    core::matrix::GPVector3 forwardAxis;
    core::matrix::GPVector3 upAxis;
    core::matrix::Matrix4 matrix;
};

// The rotation rate of the newest frame and the one before it, in vehicle axes.
struct alignas(16) RotationRates {
    core::matrix::GPVector3 current;
    core::matrix::GPVector3 previous;
    bool hasRotationRate = false;
    bool hasPreviousRotationRate = false;

    // Keeps the stored rate as the previous one and stores rate as the current one.
    void push(const core::matrix::GPVector3& rate);
    void clear();
};

// Divides every lane of v by d.
core::matrix::GPVector3 divide(const core::matrix::GPVector3& v, float d);

constexpr float perG = metresPerSecondSquaredToG;

}  // namespace Source::CodeMasters
