#pragma once

#include <xmmintrin.h>

namespace core::matrix {

// Four single-precision lanes on a 16-byte boundary. Whole-vector arithmetic runs on all
// four lanes; length and dot product use x, y and z only (w carries no meaning).
struct alignas(16) GPVector3 {
    float x;
    float y;
    float z;
    float w;

    GPVector3() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    GPVector3(float ax, float ay, float az) : x(ax), y(ay), z(az), w(0.0f) {}
    GPVector3(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    explicit GPVector3(__m128 v) { _mm_store_ps(&x, v); }

    __m128 load() const { return _mm_load_ps(&x); }
    void store(__m128 v) { _mm_store_ps(&x, v); }

    void set(float ax, float ay, float az) {
        x = ax;
        y = ay;
        z = az;
    }
    void set(float ax, float ay, float az, float aw) {
        x = ax;
        y = ay;
        z = az;
        w = aw;
    }
    void setZero() { store(_mm_setzero_ps()); }

    // Lane i (0..3) in x, y, z, w order.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    GPVector3& operator+=(const GPVector3& o) {
        store(_mm_add_ps(load(), o.load()));
        return *this;
    }
    GPVector3& operator-=(const GPVector3& o) {
        store(_mm_sub_ps(load(), o.load()));
        return *this;
    }
    GPVector3& operator*=(const GPVector3& o) {
        store(_mm_mul_ps(load(), o.load()));
        return *this;
    }
    GPVector3& operator*=(float s) {
        store(_mm_mul_ps(load(), _mm_set1_ps(s)));
        return *this;
    }

    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const;
    float dot(const GPVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Cross product of the x, y, z parts; w of the result is 0.
    GPVector3 cross(const GPVector3& o) const {
        return GPVector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    // Scales all four lanes by an SSE reciprocal-square-root estimate of 1/length refined
    // by one Newton step. A zero vector gives non-finite lanes.
    void normalize();
};

inline GPVector3 operator+(const GPVector3& a, const GPVector3& b) {
    return GPVector3(_mm_add_ps(a.load(), b.load()));
}
inline GPVector3 operator-(const GPVector3& a, const GPVector3& b) {
    return GPVector3(_mm_sub_ps(a.load(), b.load()));
}
inline GPVector3 operator*(const GPVector3& a, const GPVector3& b) {
    return GPVector3(_mm_mul_ps(a.load(), b.load()));
}
inline GPVector3 operator*(const GPVector3& a, float s) {
    return GPVector3(_mm_mul_ps(a.load(), _mm_set1_ps(s)));
}
inline GPVector3 operator*(float s, const GPVector3& a) {
    return GPVector3(_mm_mul_ps(_mm_set1_ps(s), a.load()));
}
inline GPVector3 operator/(const GPVector3& a, float s) {
    return GPVector3(_mm_div_ps(a.load(), _mm_set1_ps(s)));
}
inline GPVector3 operator-(const GPVector3& a) {
    return GPVector3(_mm_sub_ps(_mm_setzero_ps(), a.load()));
}

inline float dot(const GPVector3& a, const GPVector3& b) {
    return a.dot(b);
}
inline GPVector3 cross(const GPVector3& a, const GPVector3& b) {
    return a.cross(b);
}

static_assert(sizeof(GPVector3) == 16, "GPVector3 is one SSE register");
static_assert(alignof(GPVector3) == 16, "GPVector3 sits on a 16-byte boundary");

}  // namespace core::matrix
