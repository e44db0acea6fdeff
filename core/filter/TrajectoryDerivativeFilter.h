#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"

namespace core::filter {

// First and second derivative of a timestamped vector signal: a least-squares quadratic in
// time through the last N samples. Across a time gap (state 1) or a jump (state 2) the
// estimates hold for N calls, until the ring holds N fresh samples.
template <typename T>
class TrajectoryDerivativeFilter : public core::matrix::AlignedObject {
public:
    enum State : std::int32_t { normal = 0, timeGap = 1, jump = 2 };
    static constexpr std::uint32_t minimumLength = 3;

    TrajectoryDerivativeFilter();
    virtual ~TrajectoryDerivativeFilter();

    // N below 3 cannot carry a quadratic and is rejected.
    void init(std::uint32_t n, const T& initial, float maxTimeGap, float jumpDistance);
    void reset();
    // time in seconds; -1 reads the performance counter. Before init nothing happens. A
    // non-finite time or position counts as a jump.
    void applyFilter(double time, const T& position);

    const T& getVelocity() const { return velocity; }
    const T& getAcceleration() const { return acceleration; }
    std::int32_t getState() const { return state; }
    std::uint32_t getLength() const { return n; }

private:
    std::vector<T> positions;
    std::vector<double> times;
    std::uint32_t n;
    std::uint32_t index;
    T initialValue;
    std::int64_t counterFrequency;
    std::int64_t startCount;
    std::int32_t holdCountdown;
    float maxTimeGap;
    float squaredJumpDistance;
    T velocity;
    T acceleration;
    std::int32_t state;
};

extern template class TrajectoryDerivativeFilter<core::matrix::GPVector3>;

}  // namespace core::filter
