#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/iracing/IRacingTelemetryReader.h"

namespace Source::IRacing {

// What the iRacing source makes of the simulator's variable buffers: fourteen variables
// found by name, a sample from each new buffer, and the output of two samples more than
// 0.01 s of simulation time apart.
class IRacingTelemetryDecoder : public core::matrix::AlignedObject {
public:
    explicit IRacingTelemetryDecoder(const core::matrix::GPVector3& lever);

    // Looks up the variables in the view's table; false at the first one missing. Starts a
    // new history either way.
    bool locate(const IRacingTelemetryReader& reader, const std::uint8_t* view, std::size_t size);
    // A new data buffer: the current sample becomes the previous one. A buffer with a value
    // that is not a finite number is dropped.
    void takeSample(const std::vector<std::uint8_t>& data);
    // The tick's output: valid false (nothing else written) unless the newest buffer gave a
    // fresh sample of a car on track.
    void computeOutput(SourceOutput& output);

private:
    enum Variable {
        SessionTime,
        IsOnTrack,
        LatAccel,
        LongAccel,
        VertAccel,
        Yaw,
        Pitch,
        Roll,
        YawRate,
        PitchRate,
        RollRate,
        VelocityX,
        VelocityY,
        VelocityZ,
        variableCount
    };

    struct Sample {
        double time = 0.0;
        float lateral = 0.0f, longitudinal = 0.0f, vertical = 0.0f;
        float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
        float yawRate = 0.0f, pitchRate = 0.0f, rollRate = 0.0f;
        float vx = 0.0f, vy = 0.0f, vz = 0.0f;
        std::uint8_t onTrack = 0;
    };

    bool compute(SourceOutput& output) const;

    core::matrix::GPVector3 lever;
    std::int32_t offsets[variableCount];
    Sample current;
    Sample previous;
    bool haveSample = false;
    bool havePrevious = false;
    bool fresh = false;
};

}  // namespace Source::IRacing
