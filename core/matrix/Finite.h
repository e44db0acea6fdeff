#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "core/matrix/GPVector3.h"
#include "core/matrix/Matrix4.h"

// The finiteness checks of the values that telemetry, filters and effects hand on: a value
// that is not a finite number stays in a filter for the whole run, and must never reach the
// seat.
namespace core::matrix {

inline bool isFinite(float value) {
    return std::isfinite(value);
}
// A double is checked either as it is (std::isfinite) or as the float it becomes
// (fitsInFloat), never narrowed unseen.
bool isFinite(double) = delete;

// x, y and z (w carries no meaning).
inline bool isFinite(const GPVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every lane of every row.
inline bool isFinite(const Matrix4& m) {
    for (const GPVector3& row : m.rows) {
        if (!isFinite(row) || !std::isfinite(row.w)) {
            return false;
        }
    }
    return true;
}

// The first count values.
inline bool allFinite(const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

// A finite double that becomes a finite float: not beyond the float range.
inline bool fitsInFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(FLT_MAX);
}

// value, or zero when it is not finite: an effect driven by an absurd value rests.
inline float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
inline GPVector3 finiteOrZero(const GPVector3& v) {
    return isFinite(v) ? v : GPVector3();
}

}  // namespace core::matrix
