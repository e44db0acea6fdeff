#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"

namespace Source::Simbin {

// The record the older Simbin games publish in "$gtr2$", "$gtlegends$" and "$Race$", read
// tick by tick. GTR2, GT Legends and BMW M3 Challenge give acceleration only; RACE 07 and its
// siblings add handling from the unwrapped orientation angles and the tilt of gravity.
class SimbinTelemetryDecoder : public core::matrix::AlignedObject {
public:
    enum class Outputs { AccelerationOnly, WithRotation };

    // The view must hold this many bytes for the fields the source reads.
    static constexpr std::size_t minimumSize = 180;
    // 2 pi as the unwrap uses it.
    static constexpr float fullTurn = 6.2831855f;

    SimbinTelemetryDecoder(Outputs outputs, const core::matrix::GPVector3& lever);

    // A new history: the next record only primes.
    void reset();
    void decode(const std::uint8_t* view, std::size_t size, SourceOutput& output);

private:
    struct alignas(16) Sample {
        float speed = 0.0f;
        core::matrix::GPVector3 position;
        core::matrix::GPVector3 orientation;
        core::matrix::GPVector3 acceleration;
        core::matrix::GPVector3 rate;
        bool rateValid = false;
    };

    void computeRotation(SourceOutput& out, float d);

    Outputs outputs;
    core::matrix::GPVector3 lever;
    Sample current;
    Sample previous;
    bool haveSample = false;
    bool havePrevious = false;
};

}  // namespace Source::Simbin
