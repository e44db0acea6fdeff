#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/GPVector3.h"
#include "sources/codemasters/F1Output.h"
#include "sources/codemasters/LegacyPacket.h"
#include "sources/codemasters/VehicleFrame.h"
#include "sources/interface/SourceOutput.h"

namespace Source::CodeMasters {

// Decodes the legacy packet of F1 2010-19: a function of the received datagrams and the
// record history, free of any socket.
class alignas(16) F1PacketDecoder {
public:
    // handlingLever: the source's lever arm (vehicle axes, metres).
    explicit F1PacketDecoder(const core::matrix::GPVector3& handlingLever);

    // One datagram of a drain; returns whether it was kept as the newest record.
    bool accept(const std::uint8_t* data, std::size_t size);
    // The output of a tick in which a datagram was kept.
    void computeOutput(SourceOutput& output);
    // Forgets the records and rotation rates.
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    static CarSample sampleOf(const LegacyPacket& packet);

    core::matrix::GPVector3 handlingLever;
    RotationRates rates;
    LegacyRecords records;
};

}  // namespace Source::CodeMasters
