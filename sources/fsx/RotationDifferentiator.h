#pragma once

#include "core/filter/Derivative.h"
#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"

namespace Source::FSX {

// Turns the aircraft's body rotation rate into its rate of change, over the real time
// between steps (core::filter::PerformanceCounter), and says how long the forces must be
// held when the estimate cannot be trusted.
class RotationDifferentiator : public core::matrix::AlignedObject {
public:
    struct alignas(16) Step {
        core::matrix::GPVector3 rate;  // rad/s²
        float holdTime;                // seconds; 0 for no hold
    };

    virtual ~RotationDifferentiator();
    virtual Step step(const core::matrix::GPVector3& rotation) = 0;
    // Starts again from zero; the time since the last step keeps running.
    virtual void reset() = 0;
};

// Flight Simulator X: a difference quotient smoothed by two 25 Hz low-pass sections; a
// jump (squared quotient above 10000) keeps the previous output and holds for 0.1 s.
class SmoothedRotationDifferentiator : public RotationDifferentiator {
public:
    static constexpr float jumpThreshold = 10000.0f;
    static constexpr float jumpHold = 0.1f;

    SmoothedRotationDifferentiator();
    Step step(const core::matrix::GPVector3& rotation) override;
    void reset() override;

private:
    core::filter::Derivative<core::matrix::GPVector3> derivative;
};

// Flight Simulator 2020: a least-squares fit over the last 17 samples; a time gap above
// 0.5 s holds for 1 s, a jump above 10 rad/s for 2 s.
class LeastSquaresRotationDifferentiator : public RotationDifferentiator {
public:
    static constexpr unsigned samples = 17;
    static constexpr float maxTimeGap = 0.5f;
    static constexpr float jumpDistance = 10.0f;
    static constexpr float timeGapHold = 1.0f;
    static constexpr float jumpHold = 2.0f;

    LeastSquaresRotationDifferentiator();
    Step step(const core::matrix::GPVector3& rotation) override;
    void reset() override;

private:
    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> filter;
};

}  // namespace Source::FSX
