#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXTruck.h"
#include "sources/codemasters/LegacyPacket.h"
#include "sources/codemasters/VehicleFrame.h"
#include "sources/interface/SourceOutput.h"

namespace Source::CodeMasters {

enum class DirtGame {
    Dirt,       // Dirt 2-4, Grid 2, Grid Autosport, Grid 2019
    DirtRally,  // Dirt Rally 1 and 2
};

// Decodes the legacy packet of the Dirt games: derivatives by trajectory-derivative
// filters, engine and road effects, and (Dirt) the slip-angle blend. A function of the
// received datagrams and the decoder's history, free of any socket.
class alignas(16) DirtPacketDecoder : public core::matrix::AlignedObject {
public:
    // handlingLever: the source's lever arm (vehicle axes, metres).
    DirtPacketDecoder(DirtGame game, const core::matrix::GPVector3& handlingLever);

    // One datagram of a drain; returns whether it was kept as the newest record.
    bool accept(const std::uint8_t* data, std::size_t size);
    void computeOutput(SourceOutput& output);
    // Forgets the records and rotation rates.
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    using VectorFilter = core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3>;

    core::matrix::GPVector3 handlingLever;
    RotationRates rates;
    VectorFilter velocityFilter;
    VectorFilter rotationRateFilter;
    Source::FX::FXTruck truck;
    LegacyRecords records;
    DirtGame game;
    float positionJumpLimit;
    float effectsFactor;
    const char* location;
};

}  // namespace Source::CodeMasters
