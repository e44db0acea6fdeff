#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "core/filter/Biquad.h"

using core::filter::Biquad;
using core::matrix::GPVector3;

namespace {

enum class Kind { low, high, band };

constexpr double twoPi = 6.283185307179586;

void design(Biquad<float>& b, Kind kind, float f, float fs, float bw) {
    switch (kind) {
        case Kind::low:
            b.setLowPass(f, fs, bw, 0.0f);
            break;
        case Kind::high:
            b.setHighPass(f, fs, bw, 0.0f);
            break;
        case Kind::band:
            b.setBandPass(f, fs, bw, 0.0f);
            break;
    }
}

// The textbook designs in double precision, evaluated on the unit circle.
double referenceMagnitude(Kind kind, double f0, double fs, double bw, double f) {
    const double w0 = twoPi * f0 / fs;
    const double c = std::cos(w0);
    const double s = std::sin(w0);
    const double alpha = s * std::sinh(std::log(2.0) / 2.0 * bw * w0 / s);
    double b0 = 0, b1 = 0, b2 = 0;
    if (kind == Kind::low) {
        b0 = b2 = (1 - c) / 2;
        b1 = 1 - c;
    } else if (kind == Kind::high) {
        b0 = b2 = (1 + c) / 2;
        b1 = -(1 + c);
    } else {
        b0 = alpha;
        b2 = -alpha;
    }
    const std::complex<double> z1 = std::polar(1.0, -twoPi * f / fs);
    const std::complex<double> z2 = z1 * z1;
    return std::abs((b0 + b1 * z1 + b2 * z2) / ((1 + alpha) - 2 * c * z1 + (1 - alpha) * z2));
}

// Amplitude of the output (from its mean square over the last whole second) of a 20 s
// sine at f; f is a whole number of hertz, so the second holds whole cycles.
double measuredGain(Kind kind, float f0, float fs, float bw, float f) {
    Biquad<float> b;
    design(b, kind, f0, fs, bw);
    const int total = static_cast<int>(20 * fs);
    double sumOfSquares = 0.0;
    for (int i = 0; i < total; ++i) {
        const float y = b.filter(static_cast<float>(std::sin(twoPi * f * i / fs)));
        if (i >= total - static_cast<int>(fs)) {
            sumOfSquares += static_cast<double>(y) * y;
        }
    }
    return std::sqrt(2.0 * sumOfSquares / fs);
}

}  // namespace

TEST(Biquad, ResponsesAtDcCornerAndHighFrequency) {
    struct Case {
        Kind kind;
        float f;
        double expected;  // closed form where it is simple, else NAN: compare with the reference
    } cases[] = {
        // At DC the low-pass passes, the others block.
        {Kind::low, 0.0f, 1.0},
        {Kind::high, 0.0f, 0.0},
        {Kind::band, 0.0f, 0.0},
        // At the centre the band-pass has 0 dB.
        {Kind::band, 5.0f, 1.0},
        // At the corner the low- and high-pass give Q = sin w0 / (2 alpha).
        {Kind::low, 5.0f, NAN},
        {Kind::high, 5.0f, NAN},
        // Near Nyquist the high-pass passes, the others block.
        {Kind::low, 49.9f, 0.0},
        {Kind::high, 49.9f, 1.0},
        {Kind::band, 49.9f, 0.0},
        // Between the two.
        {Kind::low, 20.0f, NAN},
        {Kind::high, 1.0f, NAN},
        {Kind::band, 1.0f, NAN},
    };
    for (const Case& c : cases) {
        Biquad<float> b;
        design(b, c.kind, 5.0f, 100.0f, 1.0f);
        const double reference = referenceMagnitude(c.kind, 5.0, 100.0, 1.0, c.f);
        const double expected = std::isnan(c.expected) ? reference : c.expected;
        EXPECT_NEAR(std::abs(b.getFrequencyResponse(c.f)), expected, 2e-3) << static_cast<int>(c.kind) << " at " << c.f;
        EXPECT_NEAR(std::abs(b.getFrequencyResponse(c.f)), reference, 1e-4)
            << static_cast<int>(c.kind) << " at " << c.f;
    }
    // The corner gain in closed form: Q of a one-octave design at w0.
    const double w0 = twoPi * 5.0 / 100.0;
    const double q = 1.0 / (2.0 * std::sinh(std::log(2.0) / 2.0 * w0 / std::sin(w0)));
    Biquad<float> low;
    low.setLowPass(5.0f, 100.0f, 1.0f, 0.0f);
    EXPECT_NEAR(std::abs(low.getFrequencyResponse(5.0f)), q, 1e-4);
}

TEST(Biquad, SineInputsComeOutScaledByTheResponse) {
    struct Case {
        Kind kind;
        float f;
    } cases[] = {{Kind::low, 1.0f},   {Kind::low, 5.0f},  {Kind::low, 20.0f}, {Kind::high, 1.0f}, {Kind::high, 5.0f},
                 {Kind::high, 20.0f}, {Kind::band, 1.0f}, {Kind::band, 5.0f}, {Kind::band, 20.0f}};
    for (const Case& c : cases) {
        const double measured = measuredGain(c.kind, 5.0f, 100.0f, 1.0f, c.f);
        EXPECT_NEAR(measured, referenceMagnitude(c.kind, 5.0, 100.0, 1.0, c.f), 0.01)
            << static_cast<int>(c.kind) << " at " << c.f;
    }
}

TEST(Biquad, ConstantInputSettlesAtTheDcGain) {
    Biquad<float> low;
    Biquad<float> high;
    Biquad<float> band;
    low.setLowPass(2.0f, 100.0f, 1.0f, 0.0f);
    high.setHighPass(2.0f, 100.0f, 1.0f, 0.0f);
    band.setBandPass(2.0f, 100.0f, 1.0f, 0.0f);
    for (int i = 0; i < 2000; ++i) {
        low.filter(1.0f);
        high.filter(1.0f);
        band.filter(1.0f);
    }
    EXPECT_NEAR(low.getOutput(), 1.0f, 1e-5f);
    EXPECT_NEAR(high.getOutput(), 0.0f, 1e-5f);
    EXPECT_NEAR(band.getOutput(), 0.0f, 1e-5f);
}

TEST(Biquad, ResetReturnsToTheStateAfterTheDesign) {
    Biquad<float> fresh;
    Biquad<float> used;
    fresh.setLowPass(3.0f, 100.0f, 1.0f, 0.25f);
    used.setLowPass(3.0f, 100.0f, 1.0f, 0.25f);
    EXPECT_EQ(fresh.getOutput(), 0.25f);
    for (int i = 0; i < 50; ++i) {
        used.filter(static_cast<float>(i));
    }
    used.reset();
    EXPECT_EQ(used.getOutput(), 0.25f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(used.filter(1.0f), fresh.filter(1.0f));
    }
}

TEST(Biquad, VectorFormRunsTheScalarSectionOnEveryLane) {
    Biquad<float> scalar;
    Biquad<GPVector3> vector;
    scalar.setHighPass(4.0f, 100.0f, 1.0f, 0.0f);
    vector.setHighPass(4.0f, 100.0f, 1.0f, GPVector3());
    for (int i = 0; i < 100; ++i) {
        const float x = std::sin(0.3f * static_cast<float>(i));
        const float y = scalar.filter(x);
        const GPVector3 v = vector.filter(GPVector3(x, -x, 2.0f * x, x));
        EXPECT_EQ(v.x, y);
        EXPECT_EQ(v.y, -y);
        EXPECT_EQ(v.w, y);
        EXPECT_FLOAT_EQ(v.z, 2.0f * y);
    }
}
