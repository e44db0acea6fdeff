#pragma once

#include <cstdint>

#include "core/filter/Biquad.h"
#include "core/matrix/GPVector3.h"

namespace core::filter {

// Differentiates a vector signal over real elapsed time (the performance counter) and smooths
// the difference quotient with two cascaded sections. The owner designs both sections, then
// sets the initial value, the jump threshold and the jump flag.
template <typename T>
class Derivative : public core::matrix::AlignedObject {
public:
    Derivative();
    virtual ~Derivative();

    // One step; true when the raw difference quotient was a jump (the output then holds).
    bool filter(const T& x);
    void reset();

    // The initial value; previous input and output start from it too.
    void setInitialValue(const T& value);

    T output;
    Biquad<T> firstSection;
    Biquad<T> secondSection;

private:
    std::int64_t counterFrequency;
    std::int64_t lastCount;
    T previousInput;

public:
    T initialValue;
    float jumpThreshold;
    bool jumpTestDisabled;
};

extern template class Derivative<core::matrix::GPVector3>;

}  // namespace core::filter
