#pragma once

#include "core/filter/Biquad.h"
#include "core/matrix/Finite.h"
#include "core/matrix/GPVector3.h"
#include "core/matrix/Matrix4.h"
#include "sources/interface/SourceOutput.h"

// Small helpers for the values that the memory-reading sources copy out of a game's
// process: floats in the game's own layout, which may hold anything while the game loads.
namespace Source::ProcessMemory {

constexpr float perG = metresPerSecondSquaredToG;

// The first three floats as a vector (w is 0).
inline core::matrix::GPVector3 vectorOf(const float* values) {
    return core::matrix::GPVector3(values[0], values[1], values[2]);
}

// Sixteen floats, row by row.
core::matrix::Matrix4 matrixOf(const float* values);

// Exactly equal in x, y and z.
bool samePosition(const core::matrix::GPVector3& a, const core::matrix::GPVector3& b);
// Exactly zero in x, y and z.
bool isZero(const core::matrix::GPVector3& v);

// Distance between two positions (x, y, z).
float distance(const core::matrix::GPVector3& a, const core::matrix::GPVector3& b);

// Designs filter as the low-pass the sources use: frequency Hz at 100 samples a second, a
// bandwidth of two octaves, starting from zero.
template <typename T>
void designLowPass(core::filter::Biquad<T>& filter, float frequency) {
    filter.setLowPass(frequency, 100.0f, 2.0f, T());
}

// One step of a filter that must never hold a value that is not a finite number, since it
// would stay in it for the whole run. Returns false, and leaves the filter as it was, when x
// is not finite; returns false and clears the filter when the step overflowed.
template <typename T>
bool stepFilter(core::filter::Biquad<T>& filter, const T& x, T& y) {
    if (!core::matrix::isFinite(x)) {
        return false;
    }
    y = filter.filter(x);
    if (!core::matrix::isFinite(y)) {
        filter.reset();
        return false;
    }
    return true;
}

}  // namespace Source::ProcessMemory
