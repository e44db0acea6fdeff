#pragma once

#include <cstdint>

#include "sources/nolimits/NoLimitsSample.h"

namespace Source::NoLimits {

// Where NoLimits 1.8.0.2 keeps the rider's car, and the three blocks as the source copies
// them (little-endian floats). Each is read without pointer levels.
struct NoLimits1Blocks {
    static constexpr const wchar_t* executableName = L"NoLimitsSimulator.exe";
    // The speed is read through the module of that name, the others through the main module.
    static constexpr std::int64_t speedOffset = 0x1A97A8;
    static constexpr std::int64_t gForceOffset = 0x1A8760;
    static constexpr std::int64_t poseOffset = 0x1A86C8;

    float speed;
    float gForce[3];
    float pose[16];

    NoLimitsSample toSample() const;
};

}  // namespace Source::NoLimits
