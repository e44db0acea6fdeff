#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXAircraft.h"
#include "sources/condor/CondorRecord.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::Condor {

// Turns the glider simulator's text datagrams into the per-tick output. Every accepted
// datagram advances the history, so the output comes from the newest datagram and the one
// before it; the aircraft effects advance once per tick, with or without a datagram.
class alignas(16) CondorDecoder : public core::matrix::AlignedObject {
public:
    explicit CondorDecoder(const core::matrix::GPVector3& handlingLever);

    bool accept(const std::uint8_t* data, std::size_t size);
    void computeOutput(SourceOutput& output);
    // A tick without a datagram: the effects run on with their previous inputs.
    void computeWithoutDatagram(SourceOutput& output);
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }
    const CondorRecord& currentRecord() const { return records.current; }
    const CondorRecord& previousRecord() const { return records.previous; }

private:
    core::matrix::GPVector3 handlingLever;
    Source::FX::FXAircraft effects;
    RecordHistory<CondorRecord> records;
};

}  // namespace Source::Condor
