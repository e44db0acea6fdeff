#pragma once

#include <cstdint>

namespace core::simconnect {

// One message as SimConnect_GetNextDispatch delivers it, read from its bytes and the size
// the call reports, never past that size. A message too short for the fields of its kind
// reads as Other, like a kind this program does not handle.
struct SimConnectMessage {
    enum class Kind { Other, Exception, Quit, Event, ObjectData, SystemState };

    // Reads the message of size bytes at bytes (null reads as an empty message).
    static SimConnectMessage decode(const void* bytes, std::uint32_t size);

    Kind kind = Kind::Other;
    std::uint32_t recvId = 0;  // the header's id; 0 when the header is cut short
    std::uint32_t size = 0;    // as reported by the call, which the header's own size may contradict

    // Exception.
    std::uint32_t exception = 0;
    std::uint32_t sendId = 0;
    std::uint32_t index = 0;
    // Event.
    std::uint32_t eventId = 0;
    // ObjectData and SystemState.
    std::uint32_t requestId = 0;
    // SystemState.
    std::uint32_t integerValue = 0;
    // ObjectData: the bytes after the fixed part, within size.
    const unsigned char* data = nullptr;
    std::uint32_t dataBytes = 0;
};

}  // namespace core::simconnect
