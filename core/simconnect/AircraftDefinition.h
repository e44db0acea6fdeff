#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records/FS2020BridgeCommand.h"
#include "core/simconnect/SimConnectMessage.h"

namespace core::simconnect {

// The user aircraft's state that the Flight Simulator X source and the FS2020 bridge ask
// for: data definition 0, eighteen datums in the layout of FS2020Telemetry, requested
// with request id 0. The flight state comes from four system events and the "Sim" state.
namespace AircraftDefinition {

struct Datum {
    const char* name;
    const char* units;
    std::uint32_t dataType;
};

constexpr std::uint32_t definitionId = 0;
constexpr std::uint32_t requestId = 0;
constexpr std::size_t datumCount = 18;
extern const Datum datums[datumCount];

// The data message that carries the definition: the fixed part and the datums.
constexpr std::uint32_t messageBytes = 172;

// System events, by client event id, and the state request.
enum EventId : std::uint32_t { simStart = 0, simStop = 1, paused = 2, unpaused = 3 };
constexpr std::size_t eventCount = 4;
extern const char* const eventNames[eventCount];
constexpr std::uint32_t stateRequestId = 1;
constexpr const char* stateName = "Sim";

// The bytes a datum of this type takes in a data message; 0 for a type not used here.
std::uint32_t datumBytes(std::uint32_t dataType);

// Copies the datums of an aircraft data message into telemetry: exactly the 132 bytes that
// follow the fixed part, when the message is 172 bytes long. The block's last 4 bytes are
// left alone. False, copying nothing, for any other size.
bool copyData(const SimConnectMessage& message, FS2020Telemetry& telemetry);

}  // namespace AircraftDefinition

}  // namespace core::simconnect
