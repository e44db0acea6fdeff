#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/records/FS2020BridgeCommand.h"
#include "core/simconnect/SimConnectProtocol.h"

namespace simconnecttest {

// SimConnect messages as the simulator sends them, built at the published offsets.
class MessageBuilder {
public:
    MessageBuilder(std::uint32_t recvId, std::uint32_t size) : bytes(size, 0) {
        put(core::simconnect::layout::size, size);
        put(core::simconnect::layout::version, 4);
        put(core::simconnect::layout::id, recvId);
    }
    MessageBuilder& put(std::uint32_t offset, std::uint32_t value) {
        if (offset + 4 <= bytes.size()) {
            std::memcpy(bytes.data() + offset, &value, 4);
        }
        return *this;
    }
    MessageBuilder& put(std::uint32_t offset, const void* data, std::uint32_t length) {
        if (offset + length <= bytes.size()) {
            std::memcpy(bytes.data() + offset, data, length);
        }
        return *this;
    }
    std::vector<unsigned char> bytes;
};

inline std::vector<unsigned char> exceptionMessage(std::uint32_t code, std::uint32_t sendId, std::uint32_t index) {
    namespace l = core::simconnect::layout;
    return MessageBuilder(core::simconnect::recvException, l::exceptionBytes)
        .put(l::exceptionCode, code)
        .put(l::exceptionSendId, sendId)
        .put(l::exceptionIndex, index)
        .bytes;
}

inline std::vector<unsigned char> quitMessage() {
    return MessageBuilder(core::simconnect::recvQuit, core::simconnect::layout::headerBytes).bytes;
}

inline std::vector<unsigned char> eventMessage(std::uint32_t eventId) {
    namespace l = core::simconnect::layout;
    return MessageBuilder(core::simconnect::recvEvent, l::eventBytes)
        .put(l::eventGroupId, core::simconnect::unused)
        .put(l::eventId, eventId)
        .bytes;
}

inline std::vector<unsigned char> stateMessage(std::uint32_t requestId, std::uint32_t value) {
    namespace l = core::simconnect::layout;
    return MessageBuilder(core::simconnect::recvSystemState, l::stateBytes)
        .put(l::stateRequestId, requestId)
        .put(l::stateInteger, value)
        .bytes;
}

// A user aircraft in the air with the given bank (radians, positive left wing down) and
// forward speed (feet per second).
inline FS2020Telemetry aircraft(float bank, double forwardSpeed = 0.0) {
    FS2020Telemetry t;
    t.worldVelocity[2] = forwardSpeed;
    t.bank = bank;
    t.totalWeight = 3000.0f;
    t.trueAirspeed = 110.0f;
    t.enginePercent[0] = 75.0f;
    return t;
}

// A data message of the aircraft definition: the fixed part and the first dataBytes bytes
// of telemetry (zero beyond the block).
inline std::vector<unsigned char> dataMessage(std::uint32_t requestId, const FS2020Telemetry& telemetry,
                                              std::uint32_t dataBytes = FS2020Telemetry::dataBytes) {
    namespace l = core::simconnect::layout;
    MessageBuilder message(core::simconnect::recvSimObjectData, l::dataStart + dataBytes);
    message.put(l::dataRequestId, requestId)
        .put(l::dataEntryNumber, 1)
        .put(l::dataOutOf, 1)
        .put(l::dataDefineCount, 18);
    std::vector<unsigned char> data(dataBytes + sizeof telemetry, 0);
    std::memcpy(data.data(), &telemetry, sizeof telemetry);
    message.put(l::dataStart, data.data(), dataBytes);
    return message.bytes;
}

}  // namespace simconnecttest
