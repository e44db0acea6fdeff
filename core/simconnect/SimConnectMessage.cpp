#include "core/simconnect/SimConnectMessage.h"

#include <cstring>

#include "core/simconnect/SimConnectProtocol.h"

namespace core::simconnect {

namespace {

std::uint32_t readU32(const unsigned char* bytes, std::uint32_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

}  // namespace

SimConnectMessage SimConnectMessage::decode(const void* message, std::uint32_t size) {
    SimConnectMessage result;
    result.size = message == nullptr ? 0 : size;
    if (result.size < layout::headerBytes) {
        return result;
    }
    const auto* bytes = static_cast<const unsigned char*>(message);
    result.recvId = readU32(bytes, layout::id);
    switch (result.recvId) {
        case recvException:
            if (size >= layout::exceptionBytes) {
                result.kind = Kind::Exception;
                result.exception = readU32(bytes, layout::exceptionCode);
                result.sendId = readU32(bytes, layout::exceptionSendId);
                result.index = readU32(bytes, layout::exceptionIndex);
            }
            break;
        case recvQuit:
            result.kind = Kind::Quit;
            break;
        case recvEvent:
            if (size >= layout::eventBytes) {
                result.kind = Kind::Event;
                result.eventId = readU32(bytes, layout::eventId);
            }
            break;
        case recvSimObjectData:
            // A data message cut short still names its request, so that its size can be told wrong.
            if (size >= layout::dataObjectId) {
                result.kind = Kind::ObjectData;
                result.requestId = readU32(bytes, layout::dataRequestId);
                if (size > layout::dataStart) {
                    result.data = bytes + layout::dataStart;
                    result.dataBytes = size - layout::dataStart;
                }
            }
            break;
        case recvSystemState:
            // The integer is all this program reads; the string may be cut short.
            if (size >= layout::stateFloat) {
                result.kind = Kind::SystemState;
                result.requestId = readU32(bytes, layout::stateRequestId);
                result.integerValue = readU32(bytes, layout::stateInteger);
            }
            break;
        default:
            break;
    }
    return result;
}

}  // namespace core::simconnect
