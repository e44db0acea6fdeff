#pragma once

#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXSampleTables.h"

namespace Source::FX {

// Plays a sample table in random segments joined by crossfades, so that a short recording
// plays without an audible loop.
class FXDataReader : public core::matrix::AlignedObject {
public:
    // A draw in [0, 1].
    using RandomFunction = float (*)();

    FXDataReader();
    virtual ~FXDataReader();

    // Does nothing when the table is missing or count is 0.
    void setData(const FXSample* table, std::uint32_t count, std::uint32_t segment, std::uint32_t crossfade);
    // The next sample into sample; false when no table is set.
    bool next();

    const core::matrix::GPVector3& getSample() const { return sample; }
    std::uint32_t getPosition() const { return position; }
    std::uint32_t getSegmentEnd() const { return segmentEnd; }
    std::uint32_t getJumpTarget() const { return jumpTarget; }
    std::uint32_t getCrossfade() const { return crossfade; }
    std::uint32_t getSegment() const { return segment; }

    // The draws of every reader: rand() / RAND_MAX unless a test installs its own; null
    // restores the default.
    static void setRandomFunction(RandomFunction function);

    core::matrix::GPVector3 sample;

private:
    std::uint32_t draw() const;
    core::matrix::GPVector3 at(std::uint32_t index) const;

    const FXSample* data;
    std::uint32_t count;
    std::uint32_t position;
    std::uint32_t segmentEnd;
    std::uint32_t jumpTarget;
    std::uint32_t crossfade;
    std::uint32_t segment;
};

}  // namespace Source::FX
