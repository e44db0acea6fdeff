#include "core/matrix/Matrix4.h"

#include <cmath>

namespace core::matrix {

namespace {

// Cosine and sine in extended precision, stored as floats.
void cosSin(float angle, float& c, float& s) {
    const long double a = angle;
    c = static_cast<float>(std::cos(a));
    s = static_cast<float>(std::sin(a));
}

}  // namespace

Matrix4::Matrix4(const GPVector3& r0, const GPVector3& r1, const GPVector3& r2, const GPVector3& r3)
    : rows{r0, r1, r2, r3} {}

void Matrix4::setIdentity() {
    rows[0] = GPVector3(1.0f, 0.0f, 0.0f, 0.0f);
    rows[1] = GPVector3(0.0f, 1.0f, 0.0f, 0.0f);
    rows[2] = GPVector3(0.0f, 0.0f, 1.0f, 0.0f);
    rows[3] = GPVector3(0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix4& Matrix4::copy(const Matrix4& source) {
    for (int i = 0; i < 4; ++i) {
        rows[i] = source.rows[i];
    }
    return *this;
}

Matrix4 Matrix4::subtract(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        r.rows[i] = a.rows[i] - b.rows[i];
    }
    return r;
}

namespace {

// The sixteen cofactors (already transposed into the adjugate) of m, m[row * 4 + column].
void adjugate(const float* m, float* inv) {
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
}

void toArray(const Matrix4& matrix, float* m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r * 4 + c] = matrix.rows[r][c];
        }
    }
}

}  // namespace

float Matrix4::determinant() const {
    float m[16];
    float inv[16];
    toArray(*this, m);
    adjugate(m, inv);
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

float Matrix4::invert() {
    float m[16];
    float inv[16];
    toArray(*this, m);
    adjugate(m, inv);
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    const __m128 scale = _mm_set1_ps(1.0f / det);
    for (int r = 0; r < 4; ++r) {
        rows[r].store(_mm_mul_ps(_mm_loadu_ps(inv + r * 4), scale));
    }
    return det;
}

void Matrix4::setRotationZ(float angle) {
    float c;
    float s;
    cosSin(angle, c, s);
    rows[0] = GPVector3(c, s, 0.0f, 0.0f);
    rows[1] = GPVector3(-s, c, 0.0f, 0.0f);
    rows[2] = GPVector3(0.0f, 0.0f, 1.0f, 0.0f);
    rows[3] = GPVector3(0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix4::setRotationY(float angle) {
    float c;
    float s;
    cosSin(angle, c, s);
    rows[0] = GPVector3(c, 0.0f, -s, 0.0f);
    rows[1] = GPVector3(0.0f, 1.0f, 0.0f, 0.0f);
    rows[2] = GPVector3(s, 0.0f, c, 0.0f);
    rows[3] = GPVector3(0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix4::setRotationX(float angle) {
    float c;
    float s;
    cosSin(angle, c, s);
    rows[0] = GPVector3(1.0f, 0.0f, 0.0f, 0.0f);
    rows[1] = GPVector3(0.0f, c, s, 0.0f);
    rows[2] = GPVector3(0.0f, -s, c, 0.0f);
    rows[3] = GPVector3(0.0f, 0.0f, 0.0f, 1.0f);
}

GPVector3 Matrix4::transformPoint(const GPVector3& p) const {
    __m128 q = _mm_mul_ps(_mm_set1_ps(p.x), rows[0].load());
    q = _mm_add_ps(q, _mm_mul_ps(_mm_set1_ps(p.y), rows[1].load()));
    q = _mm_add_ps(q, _mm_mul_ps(_mm_set1_ps(p.z), rows[2].load()));
    q = _mm_add_ps(q, rows[3].load());
    const __m128 w = _mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 3, 3));
    __m128 r = _mm_rcp_ps(w);
    r = _mm_sub_ps(_mm_add_ps(r, r), _mm_mul_ps(w, _mm_mul_ps(r, r)));
    return GPVector3(_mm_mul_ps(q, r));
}

Matrix4 Matrix4::multiply(const Matrix4& b) const {
    Matrix4 result;
    for (int i = 0; i < 4; ++i) {
        const GPVector3& a = rows[i];
        __m128 row = _mm_mul_ps(_mm_set1_ps(a.x), b.rows[0].load());
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(a.y), b.rows[1].load()));
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(a.z), b.rows[2].load()));
        row = _mm_add_ps(row, _mm_mul_ps(_mm_set1_ps(a.w), b.rows[3].load()));
        result.rows[i].store(row);
    }
    return result;
}

}  // namespace core::matrix
