#include "sources/scania/ScaniaGravity.h"

#include <cmath>

namespace Source::ScaniaTruck {

namespace {

float estimate = ScaniaGravity::initial;

}  // namespace

float ScaniaGravity::value() {
    return estimate;
}

void ScaniaGravity::learn(float magnitude) {
    const float next = (10.0f * estimate + magnitude) / 11.0f;
    if (std::isfinite(next)) {
        estimate = next;
    }
}

void ScaniaGravity::reset() {
    estimate = initial;
}

}  // namespace Source::ScaniaTruck
