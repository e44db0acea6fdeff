#include "sources/fsx/RotationDifferentiator.h"

namespace Source::FSX {

RotationDifferentiator::~RotationDifferentiator() = default;

SmoothedRotationDifferentiator::SmoothedRotationDifferentiator() {
    const core::matrix::GPVector3 zero;
    derivative.firstSection.setLowPass(25.0f, 100.0f, 2.0f, zero);
    derivative.secondSection.setLowPass(25.0f, 100.0f, 2.0f, zero);
    derivative.setInitialValue(zero);
    derivative.jumpThreshold = jumpThreshold;
    derivative.jumpTestDisabled = false;
}

RotationDifferentiator::Step SmoothedRotationDifferentiator::step(const core::matrix::GPVector3& rotation) {
    const bool jumped = derivative.filter(rotation);
    return {derivative.output, jumped ? jumpHold : 0.0f};
}

void SmoothedRotationDifferentiator::reset() {
    derivative.reset();
}

LeastSquaresRotationDifferentiator::LeastSquaresRotationDifferentiator() {
    filter.init(samples, core::matrix::GPVector3(), maxTimeGap, jumpDistance);
}

RotationDifferentiator::Step LeastSquaresRotationDifferentiator::step(const core::matrix::GPVector3& rotation) {
    filter.applyFilter(-1.0, rotation);
    float hold = 0.0f;
    if (filter.getState() == core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3>::timeGap) {
        hold = timeGapHold;
    } else if (filter.getState() == core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3>::jump) {
        hold = jumpHold;
    }
    return {filter.getVelocity(), hold};
}

void LeastSquaresRotationDifferentiator::reset() {
    filter.reset();
}

}  // namespace Source::FSX
