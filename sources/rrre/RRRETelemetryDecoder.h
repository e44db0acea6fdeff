#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"

namespace Source::RRRE {

// The RaceRoom source's reading of the game's "$R3E" view: every record read counts as new
// data, and the player car's local acceleration, angular acceleration and orientation give
// the output.
class RRRETelemetryDecoder : public core::matrix::AlignedObject {
public:
    // The view must hold this many bytes for the fields the source reads.
    static constexpr std::size_t minimumSize = 1396;

    explicit RRRETelemetryDecoder(const core::matrix::GPVector3& lever);

    // valid false (nothing else written) when the game marks the record as empty, the view
    // is too small or a field is not a finite number.
    void decode(const std::uint8_t* view, std::size_t size, SourceOutput& output) const;

private:
    core::matrix::GPVector3 lever;
};

}  // namespace Source::RRRE
