#pragma once

#include "core/matrix/GPVector3.h"
#include "core/matrix/Matrix4.h"
#include "sources/interface/SourceOutput.h"

// What the decoders of the games' own shared memory compute alike: G units, the
// orientation matrix from three angles, gravity in vehicle axes, and the finiteness test
// that keeps a corrupt record away from the seat.
namespace Source::GameMemory {

constexpr float perG = metresPerSecondSquaredToG;

// True when trajectory, handling, attitude, fx and holdTime are finite numbers.
bool isFinite(const SourceOutput& output);

// Rz(z) * Rx(x) * Ry(y): applied to a row vector, z first.
core::matrix::Matrix4 rotationZXY(float z, float x, float y);
// Rz(z) * Ry(y) * Rx(x).
core::matrix::Matrix4 rotationZYX(float z, float y, float x);

// The down direction (0, 0, -1) through the orientation matrix, divided by its w lane;
// w of the result is 0.
core::matrix::GPVector3 gravity(const core::matrix::Matrix4& orientation);
// The tilt part of gravity: g with 1 added to z, zero for a level vehicle.
core::matrix::GPVector3 tilt(const core::matrix::GPVector3& g);

}  // namespace Source::GameMemory
