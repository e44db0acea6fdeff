#include "sources/processexplorer/MemoryValues.h"

#include <cmath>

namespace Source::ProcessMemory {

using core::matrix::GPVector3;
using core::matrix::Matrix4;

Matrix4 matrixOf(const float* v) {
    return Matrix4(GPVector3(v[0], v[1], v[2], v[3]), GPVector3(v[4], v[5], v[6], v[7]),
                   GPVector3(v[8], v[9], v[10], v[11]), GPVector3(v[12], v[13], v[14], v[15]));
}

bool allFinite(const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

bool isFinite(const GPVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isFinite(const Matrix4& m) {
    for (const GPVector3& row : m.rows) {
        if (!isFinite(row) || !std::isfinite(row.w)) {
            return false;
        }
    }
    return true;
}

bool samePosition(const GPVector3& a, const GPVector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool isZero(const GPVector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

float distance(const GPVector3& a, const GPVector3& b) {
    return (a - b).length();
}

}  // namespace Source::ProcessMemory
