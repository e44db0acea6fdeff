#include "core/filter/TrajectoryDerivativeFilter.h"

#include <cmath>
#include <string>

#include "core/exception/StringException.h"
#include "core/filter/PerformanceCounter.h"
#include "core/log/Log.h"
#include "core/matrix/Finite.h"

namespace core::filter {

template <typename T>
TrajectoryDerivativeFilter<T>::TrajectoryDerivativeFilter()
    : n(0),
      index(0),
      counterFrequency(PerformanceCounter::frequency()),
      startCount(PerformanceCounter::count()),
      holdCountdown(0),
      maxTimeGap(0.0f),
      squaredJumpDistance(0.0f),
      state(normal) {}

template <typename T>
TrajectoryDerivativeFilter<T>::~TrajectoryDerivativeFilter() = default;

template <typename T>
void TrajectoryDerivativeFilter<T>::init(std::uint32_t length, const T& initial, float gap, float jumpDistance) {
    if (length < minimumLength) {
        throw core::exception::StringException("trajectory derivative filter needs at least " +
                                               std::to_string(minimumLength) + " samples");
    }
    n = length;
    initialValue = initial;
    maxTimeGap = gap;
    squaredJumpDistance = jumpDistance * jumpDistance;
    reset();
}

template <typename T>
void TrajectoryDerivativeFilter<T>::reset() {
    positions.assign(n, initialValue);
    times.assign(n, 0.0);
    index = 0;
    velocity = initialValue;
    acceleration = initialValue;
    state = normal;
    holdCountdown = 0;
}

template <typename T>
void TrajectoryDerivativeFilter<T>::applyFilter(double t, const T& p) {
    if (n < minimumLength) {
        return;
    }
    if (t == -1.0) {
        t = static_cast<double>(PerformanceCounter::count()) / static_cast<double>(counterFrequency);
    }
    positions[index] = p;
    times[index] = t;
    const std::int32_t detected = static_cast<std::int32_t>(n);

    if (state != normal) {
        holdCountdown -= 1;
        if (holdCountdown <= 0) {
            state = normal;
        }
    }
    const std::uint32_t prev = (index + n - 1) % n;
    bool estimate = true;
    if (!std::isfinite(t) || !core::matrix::isFinite(p)) {
        // A garbage sample must not reach the estimates: hold as for a jump.
        state = jump;
        holdCountdown = detected;
        estimate = false;
    } else {
        if (static_cast<float>(std::fabs(times[prev] - t)) > maxTimeGap) {
            state = timeGap;
            holdCountdown = detected;
        }
        const T d = positions[prev] - p;
        const float travel =
            maxTimeGap * maxTimeGap * (velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z) +
            squaredJumpDistance;
        if (d.x * d.x + d.y * d.y + d.z * d.z > travel) {
            state = jump;
            holdCountdown = detected;
            estimate = false;
        } else if (state != normal) {
            estimate = false;
        }
    }

    if (estimate) {
        const float count = static_cast<float>(n);
        float s1 = 0.0f;
        float s2 = 0.0f;
        float s3 = 0.0f;
        float s4 = 0.0f;
        T p0;
        T p1;
        T p2;
        for (std::uint32_t i = 0; i < n; ++i) {
            const float tau = static_cast<float>(times[i] - t);
            const float tau2 = tau * tau;
            s1 += tau;
            s2 += tau2;
            s3 += tau2 * tau;
            s4 += tau2 * tau2;
            p0 += positions[i];
            p1 += positions[i] * tau;
            p2 += positions[i] * tau2;
        }
        const float a = count * (s3 * s3 - s2 * s4) + s1 * (s1 * s4 - s2 * s3) + s2 * (s2 * s2 - s1 * s3);
        if (a == 0.0f) {
            state = jump;
            holdCountdown = detected;
            MORVA_LOG_WARNING("core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3>::applyFilter",
                              "Traj. der. filter, A=0 should never happen!");
        } else {
            velocity = (p0 * (s1 * s4 - s2 * s3) + p1 * (s2 * s2 - count * s4) + p2 * (count * s3 - s1 * s2)) / a;
            acceleration =
                (2.0f * (p0 * (s2 * s2 - s1 * s3) + p1 * (count * s3 - s1 * s2) + p2 * (s1 * s1 - count * s2))) / a;
        }
    }
    index = (index + 1) % n;
}

template class TrajectoryDerivativeFilter<core::matrix::GPVector3>;

}  // namespace core::filter
