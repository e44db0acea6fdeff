#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"

namespace core::matrix {

// 4x4 matrix of four GPVector3 rows, row-major. Vectors are rows multiplied from the left:
// a point p becomes (p.x, p.y, p.z, 1) * M, so A * B applies A first.
class alignas(16) Matrix4 : public AlignedObject {
public:
    GPVector3 rows[4];

    // Zero matrix.
    Matrix4() = default;
    Matrix4(const GPVector3& r0, const GPVector3& r1, const GPVector3& r2, const GPVector3& r3);

    float get(int row, int column) const { return rows[row][column]; }
    void set(int row, int column, float value) { rows[row][column] = value; }

    void setIdentity();
    Matrix4& copy(const Matrix4& source);
    // a - b, row by row on all lanes.
    static Matrix4 subtract(const Matrix4& a, const Matrix4& b);
    float determinant() const;
    // Replaces the matrix by its inverse (adjugate over determinant) and returns the
    // determinant. A singular matrix is not tested for and gives non-finite values.
    float invert();

    void setRotationZ(float angle);
    void setRotationY(float angle);
    void setRotationX(float angle);

    // (p, 1) * M divided by its w lane (refined SSE reciprocal).
    GPVector3 transformPoint(const GPVector3& p) const;

    Matrix4 multiply(const Matrix4& b) const;
};

inline Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    return a.multiply(b);
}
inline Matrix4 operator-(const Matrix4& a, const Matrix4& b) {
    return Matrix4::subtract(a, b);
}

static_assert(sizeof(Matrix4) == 64, "Matrix4 is four rows");

}  // namespace core::matrix
