#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"

namespace Source {

// Multiplying by this float turns m/s² into G, the unit of the record's accelerations.
constexpr float metresPerSecondSquaredToG = 0.101936795f;

// One tick's record from a source. The dispatcher hands the same record to every call of a
// run, so a source that reports no new data (valid false) leaves the vectors as they were.
struct alignas(16) SourceOutput : public core::matrix::AlignedObject {
    core::matrix::GPVector3 trajectory;  // linear acceleration, vehicle frame, in G
    core::matrix::GPVector3 handling;    // rotation felt at the driver
    core::matrix::GPVector3 attitude;    // tilt part of gravity, in G
    core::matrix::GPVector3 fx;          // effects vector
    bool valid = false;                  // this call delivered new data
    bool hold = false;                   // freeze the sent forces for holdTime
    float holdTime = 0.0f;               // seconds
};

}  // namespace Source
