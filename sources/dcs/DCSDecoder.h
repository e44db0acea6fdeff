#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXAircraft.h"
#include "sources/dcs/DCSRecord.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::DCS {

// Turns the export script's text datagrams into the per-tick output: the acceleration as
// sent, the rotation acceleration from two records, per-type effects and softening near the
// ground. Only the last datagram of a tick is read. Between datagrams the last output is
// repeated for up to a quarter of a second after the last one that carried an aircraft.
// Time comes from the performance counter.
class alignas(16) DCSDecoder : public core::matrix::AlignedObject {
public:
    static constexpr std::size_t receiveBufferSize = 512;
    // How long the last output is repeated without an aircraft datagram.
    static constexpr double repeatSeconds = 0.25;

    explicit DCSDecoder(const core::matrix::GPVector3& handlingLever);

    // Keeps the datagram as the last of the tick; it is read only after the drain.
    bool accept(const std::uint8_t* data, std::size_t size);
    void computeOutput(SourceOutput& output);
    void computeWithoutDatagram(SourceOutput& output);
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    void computeTick(SourceOutput& output, bool arrived);
    void computeFromRecords(SourceOutput& output);

    core::matrix::GPVector3 handlingLever;
    SourceOutput storedOutput;
    Source::FX::FXAircraft effects;
    RecordHistory<DCSRecord> records;
    double lastAircraftTime = 0.0;
    std::uint8_t lastDatagram[receiveBufferSize] = {};
    std::size_t lastDatagramSize = 0;
};

}  // namespace Source::DCS
