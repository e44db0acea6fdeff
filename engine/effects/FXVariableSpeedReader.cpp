#include "engine/effects/FXVariableSpeedReader.h"

#include <algorithm>
#include <cmath>

namespace Source::FX {

using core::matrix::GPVector3;

FXVariableSpeedReader::FXVariableSpeedReader() : speed(1.0f), phase(0.0f), averaging(false) {}

FXVariableSpeedReader::~FXVariableSpeedReader() = default;

bool FXVariableSpeedReader::setData(const FXSample* table, std::uint32_t count, bool average, std::uint32_t segment,
                                    std::uint32_t crossfade) {
    reader.setData(table, count, segment, crossfade);
    averaging = average;
    reader.next();
    previous = reader.sample;
    const bool ok = reader.next();
    nextSample = reader.sample;
    phase = 0.0f;
    return ok;
}

void FXVariableSpeedReader::setSpeed(float s) {
    if (!std::isfinite(s)) {
        s = 0.0f;
    }
    speed = std::min(std::max(0.0f, s), maximumSpeed);
}

bool FXVariableSpeedReader::next() {
    phase = phase + speed;
    GPVector3 accumulator;
    int counted = 0;
    while (phase >= 1.0f) {
        previous = nextSample;
        if (!reader.next()) {
            return false;
        }
        nextSample = reader.sample;
        if (averaging) {
            accumulator += previous;
            ++counted;
        }
        phase = phase - 1.0f;
    }
    const GPVector3 v = previous * (1.0f - phase) + nextSample * phase;
    if (averaging) {
        output = (v + accumulator) / static_cast<float>(counted + 1);
    } else {
        output = v;
    }
    return true;
}

}  // namespace Source::FX
