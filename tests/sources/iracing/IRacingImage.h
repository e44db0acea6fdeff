#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tests/sources/udp/Datagram.h"

namespace iracingtest {

// A view of the simulator's telemetry mapping written byte by byte at the published
// offsets: the header, a table of fourteen variable headers and three variable buffers.
struct IRacingSample {
    double time = 0.0;
    bool onTrack = true;
    float lateral = 0.0f, longitudinal = 0.0f, vertical = 9.81f;
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    float yawRate = 0.0f, pitchRate = 0.0f, rollRate = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
};

class IRacingImage {
public:
    static constexpr std::size_t viewSize = 4096;
    static constexpr std::int32_t varHeaderOffset = 144;
    static constexpr std::int32_t bufLen = 64;
    static constexpr std::int32_t numBuf = 3;
    static constexpr std::int32_t firstBufOffset = 2304;

    // Where each variable sits in a buffer, in the order of names.
    static constexpr const char* names[14] = {"SessionTime", "IsOnTrack", "LatAccel",  "LongAccel", "VertAccel",
                                              "Yaw",         "Pitch",     "Roll",      "YawRate",   "PitchRate",
                                              "RollRate",    "VelocityX", "VelocityY", "VelocityZ"};
    static constexpr std::int32_t offsets[14] = {0, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56};

    IRacingImage() : view(viewSize) {
        view.u32(4, 1);  // status: connected
        view.i32(24, 14);
        view.i32(28, varHeaderOffset);
        view.i32(32, numBuf);
        bufferLength(bufLen);
        for (int v = 0; v < 14; ++v) {
            const std::size_t entry = varHeaderOffset + 144 * v;
            view.i32(entry + 4, offsets[v]);
            name(entry, names[v]);
        }
    }

    IRacingImage& status(std::uint32_t value) {
        view.u32(4, value);
        return *this;
    }
    // The buffer a sample with this tick count goes to, round in turn.
    static int bufferOf(std::int32_t count) { return static_cast<int>(count % numBuf); }
    IRacingImage& tick(int buffer, std::int32_t count) {
        view.i32(48 + 16 * buffer, count);
        return *this;
    }
    // Moves every buffer to a new length, one after the other from the first.
    IRacingImage& bufferLength(std::int32_t length) {
        view.i32(36, length);
        for (int b = 0; b < numBuf; ++b)
            view.i32(52 + 16 * b, firstBufOffset + length * b);
        return *this;
    }
    // Writes a sample into a buffer, where the header says it is, and gives that buffer the
    // tick count.
    IRacingImage& sample(int buffer, std::int32_t count, const IRacingSample& s) {
        std::int32_t offset;
        std::memcpy(&offset, view.data() + 52 + 16 * buffer, sizeof offset);
        const std::size_t at = static_cast<std::size_t>(offset);
        view.f64(at + 0, s.time);
        view.u8(at + 8, s.onTrack ? 1 : 0);
        const float floats[12] = {s.lateral, s.longitudinal, s.vertical, s.yaw, s.pitch, s.roll,
                                  s.yawRate, s.pitchRate,    s.rollRate, s.vx,  s.vy,    s.vz};
        for (int i = 0; i < 12; ++i)
            view.f32(at + 12 + 4 * i, floats[i]);
        return tick(buffer, count);
    }
    // Writes the 32-byte name field of the variable header at entry.
    IRacingImage& name(std::size_t entry, const char* text) {
        for (std::size_t i = 0; i < 32; ++i)
            view.u8(entry + 16 + i, 0);
        for (std::size_t i = 0; text[i] != 0 && i < 32; ++i)
            view.u8(entry + 16 + i, static_cast<std::uint8_t>(text[i]));
        return *this;
    }

    const std::uint8_t* data() const { return view.data(); }
    std::uint8_t* mutableData() { return view.bytes.data(); }
    std::size_t size() const { return view.size(); }

    testsupport::Datagram view;
};

}  // namespace iracingtest
