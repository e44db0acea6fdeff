/*
 * Each filter call divides the change since the last input by the elapsed counter time, treats the
 * result as a jump when its squared length exceeds jumpThreshold, and otherwise passes it through
 * both sections into output. reset restores the sections and values but not the time stamp.
 */
#include "core/filter/Derivative.h"

#include <algorithm>

#include "core/filter/PerformanceCounter.h"

namespace core::filter {

template <typename T>
Derivative<T>::Derivative()
    : output(),
      counterFrequency(PerformanceCounter::frequency()),
      lastCount(PerformanceCounter::count()),
      previousInput(),
      initialValue(),
      jumpThreshold(0.0f),
      jumpTestDisabled(false) {}

template <typename T>
Derivative<T>::~Derivative() = default;

template <typename T>
void Derivative<T>::setInitialValue(const T& value) {
    initialValue = value;
    previousInput = value;
    output = value;
}

template <typename T>
bool Derivative<T>::filter(const T& x) {
    const std::int64_t now = PerformanceCounter::count();
    // Elapsed seconds, as ticks over ticks per second; the first call measures from construction.
    const float dt = static_cast<float>(static_cast<double>(now - lastCount) / static_cast<double>(counterFrequency));
    lastCount = now;
    // The one-microsecond floor keeps two calls that read the same count from dividing by zero.
    const T d = (x - previousInput) * (1.0f / std::max(dt, 0.000001f));
    // The length is squared, so the threshold is too: a quotient of (3,4,0) gives 25 and is a jump
    // for any threshold below 25. A jump advances previousInput but leaves the sections and output
    // as they were.
    if (!jumpTestDisabled && d.x * d.x + d.y * d.y + d.z * d.z > jumpThreshold) {
        previousInput = x;
        return true;
    }
    output = secondSection.filter(firstSection.filter(d));
    previousInput = x;
    return false;
}

template <typename T>
void Derivative<T>::reset() {
    firstSection.reset();
    secondSection.reset();
    previousInput = initialValue;
    output = initialValue;
}

template class Derivative<core::matrix::GPVector3>;

}  // namespace core::filter
