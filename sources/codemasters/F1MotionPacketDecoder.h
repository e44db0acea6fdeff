#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/matrix/GPVector3.h"
#include "sources/codemasters/F1Output.h"
#include "sources/codemasters/VehicleFrame.h"
#include "sources/interface/SourceOutput.h"

namespace Source::CodeMasters {

// Where the newer F1 games keep what the motion packet decoder reads; the games differ in
// their header only.
struct MotionPacketLayout {
    std::size_t minimumLength;  // shorter datagrams are dropped; this many bytes are kept
    std::uint16_t firstFormat;  // accepted packet formats (16-bit at offset 0)
    std::uint16_t lastFormat;
    std::size_t packetIdOffset;     // 8-bit, 0 is the motion packet
    std::size_t sessionTimeOffset;  // float, seconds
    std::size_t playerCarIndexOffset;
    std::size_t firstCarOffset;
    const char* location;  // the source's name in the log

    static const MotionPacketLayout f12020;  // F1 2020, 2021 and 2022
    static const MotionPacketLayout f12023;
};

// Decodes the motion packets of F1 2020-23: every car of the session has a motion entry
// and the header names the player's car, whose entry gives the output. A function of the
// received datagrams and the record history, free of any socket.
class alignas(16) F1MotionPacketDecoder {
public:
    static constexpr std::size_t carEntrySize = 60;
    static constexpr std::size_t carCount = 22;
    static constexpr std::size_t maximumRecordLength = 1464;

    // handlingLever: the source's lever arm (vehicle axes, metres).
    F1MotionPacketDecoder(const MotionPacketLayout& layout, const core::matrix::GPVector3& handlingLever);

    // One datagram of a drain; returns whether it was kept as the newest record. Other
    // packet types, formats and short datagrams are dropped, and so is a datagram whose
    // player car index names no car entry (the games send 255 while spectating).
    bool accept(const std::uint8_t* data, std::size_t size);
    void computeOutput(SourceOutput& output);
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    using Record = std::array<std::uint8_t, maximumRecordLength>;

    float sessionTime(const Record& record) const;
    CarSample carSample(const Record& record, std::size_t car) const;

    core::matrix::GPVector3 handlingLever;
    RotationRates rates;
    const MotionPacketLayout& layout;
    Record current{};
    Record previous{};
    bool hasCurrentRecord = false;
    bool hasPreviousRecord = false;
    bool newData = false;
};

}  // namespace Source::CodeMasters
