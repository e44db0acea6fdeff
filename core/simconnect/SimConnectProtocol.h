#pragma once

// What this program uses of the SimConnect client interface, from its public documentation:
// the ids, enumerations and message layouts of the calls that the Flight Simulator X source
// and the FS2020 bridge make. Messages are read from their bytes, never through a cast.

#include <cstdint>

namespace core::simconnect {

// Results of the client calls (HRESULT).
constexpr std::int32_t resultOk = 0;
constexpr std::int32_t resultFail = static_cast<std::int32_t>(0x80004005u);

// SIMCONNECT_UNUSED, SIMCONNECT_OBJECT_ID_USER.
constexpr std::uint32_t unused = 0xFFFFFFFFu;
constexpr std::uint32_t userObject = 0;

// SIMCONNECT_RECV_ID: the kind of a received message.
enum RecvId : std::uint32_t {
    recvNull = 0,
    recvException = 1,
    recvOpen = 2,
    recvQuit = 3,
    recvEvent = 4,
    recvSimObjectData = 8,
    recvSystemState = 15,
};

// SIMCONNECT_DATATYPE.
enum DataType : std::uint32_t {
    dataInt32 = 1,
    dataInt64 = 2,
    dataFloat32 = 3,
    dataFloat64 = 4,
    dataXyz = 16,  // three float64
};

// SIMCONNECT_PERIOD.
enum Period : std::uint32_t {
    periodNever = 0,
    periodOnce = 1,
    periodVisualFrame = 2,
    periodSimFrame = 3,
    periodSecond = 4,
};

// SIMCONNECT_DATA_REQUEST_FLAG_CHANGED.
constexpr std::uint32_t requestFlagChanged = 1;

// Byte offsets of the message structures; every field is a 32-bit little-endian value
// unless noted.
namespace layout {
// SIMCONNECT_RECV, the header of every message.
constexpr std::uint32_t size = 0;
constexpr std::uint32_t version = 4;
constexpr std::uint32_t id = 8;
constexpr std::uint32_t headerBytes = 12;

// SIMCONNECT_RECV_EXCEPTION.
constexpr std::uint32_t exceptionCode = 12;
constexpr std::uint32_t exceptionSendId = 16;
constexpr std::uint32_t exceptionIndex = 20;
constexpr std::uint32_t exceptionBytes = 24;

// SIMCONNECT_RECV_EVENT.
constexpr std::uint32_t eventGroupId = 12;
constexpr std::uint32_t eventId = 16;
constexpr std::uint32_t eventData = 20;
constexpr std::uint32_t eventBytes = 24;

// SIMCONNECT_RECV_SIMOBJECT_DATA: the data follow the fixed part.
constexpr std::uint32_t dataRequestId = 12;
constexpr std::uint32_t dataObjectId = 16;
constexpr std::uint32_t dataDefineId = 20;
constexpr std::uint32_t dataFlags = 24;
constexpr std::uint32_t dataEntryNumber = 28;
constexpr std::uint32_t dataOutOf = 32;
constexpr std::uint32_t dataDefineCount = 36;
constexpr std::uint32_t dataStart = 40;

// SIMCONNECT_RECV_SYSTEM_STATE: request id, integer, float32, then a 260-byte string.
constexpr std::uint32_t stateRequestId = 12;
constexpr std::uint32_t stateInteger = 16;
constexpr std::uint32_t stateFloat = 20;
constexpr std::uint32_t stateString = 24;
constexpr std::uint32_t stateStringBytes = 260;
constexpr std::uint32_t stateBytes = 284;
}  // namespace layout

}  // namespace core::simconnect
