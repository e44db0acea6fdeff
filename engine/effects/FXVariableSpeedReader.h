#pragma once

#include <cstdint>

#include "engine/effects/FXDataReader.h"

namespace Source::FX {

// Plays a data reader at a fractional speed (samples per step) by linear interpolation;
// with averaging, the samples stepped over in one call are averaged in.
class FXVariableSpeedReader : public core::matrix::AlignedObject {
public:
    // Speeds are capped here: nothing a generator plays needs more, and a huge speed would
    // hold the caller in next for ever.
    static constexpr float maximumSpeed = 16.0f;

    FXVariableSpeedReader();
    virtual ~FXVariableSpeedReader();

    bool setData(const FXSample* table, std::uint32_t count, bool averaging, std::uint32_t segment,
                 std::uint32_t crossfade);
    // Stores the speed within [0, maximumSpeed]; a non-finite speed counts as 0.
    void setSpeed(float speed);
    bool next();

    float getSpeed() const { return speed; }
    const core::matrix::GPVector3& getOutput() const { return output; }
    const FXDataReader& getReader() const { return reader; }

    core::matrix::GPVector3 output;

private:
    FXDataReader reader;
    float speed;
    float phase;
    core::matrix::GPVector3 previous;
    core::matrix::GPVector3 nextSample;
    bool averaging;
};

}  // namespace Source::FX
