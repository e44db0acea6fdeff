#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"

namespace Source::PCars {

// Where one layout version of the Project CARS shared memory keeps what the source reads.
struct PCarsLayout {
    std::uint32_t version;
    std::size_t speed;
    std::size_t engineRpm;
    std::size_t orientation;
    std::size_t angularVelocity;
    std::size_t localAcceleration;
    // A view shorter than this cannot hold the layout.
    std::size_t minimumSize;

    static const PCarsLayout version5;
    static const PCarsLayout version9;

    // The layout of a view's version field, or null for an unsupported version or a view too
    // small for its layout.
    static const PCarsLayout* find(const std::uint8_t* view, std::size_t size);
};

// The Project CARS source's reading of the game's view, tick by tick: the viewed car's
// sample, the rule for a game that has not advanced, and the output of two samples.
class PCarsTelemetryDecoder : public core::matrix::AlignedObject {
public:
    enum class Tick {
        Output,         // the output was written (valid or not)
        GameExited,     // game state 0
        LayoutChanged,  // the version field no longer names the layout of start
    };

    explicit PCarsTelemetryDecoder(const core::matrix::GPVector3& lever);

    // A new history on a view of the given layout.
    void start(const PCarsLayout& layout);
    Tick decode(const std::uint8_t* view, std::size_t size, SourceOutput& output);

    static constexpr std::size_t maximumParticipants = 64;

private:
    struct Sample {
        float speed = 0.0f;
        core::matrix::GPVector3 position;
        core::matrix::GPVector3 orientation;
        core::matrix::GPVector3 acceleration;
        core::matrix::GPVector3 angularVelocity;
        bool positionValid = false;
    };

    bool compute(SourceOutput& output) const;

    core::matrix::GPVector3 lever;
    const PCarsLayout* layout = &PCarsLayout::version5;
    Sample current;
    Sample previous;
    bool haveSample = false;
    bool havePrevious = false;
};

}  // namespace Source::PCars
