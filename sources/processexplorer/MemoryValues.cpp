#include "sources/processexplorer/MemoryValues.h"

namespace Source::ProcessMemory {

using core::matrix::GPVector3;
using core::matrix::Matrix4;

Matrix4 matrixOf(const float* v) {
    return Matrix4(GPVector3(v[0], v[1], v[2], v[3]), GPVector3(v[4], v[5], v[6], v[7]),
                   GPVector3(v[8], v[9], v[10], v[11]), GPVector3(v[12], v[13], v[14], v[15]));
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
