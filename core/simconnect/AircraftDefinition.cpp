#include "core/simconnect/AircraftDefinition.h"

#include <cstring>

#include "core/simconnect/SimConnectProtocol.h"

namespace core::simconnect::AircraftDefinition {

const Datum datums[datumCount] = {
    {"STRUCT WORLDVELOCITY", "feet per second", dataXyz},
    {"STRUCT WORLD ACCELERATION", "feet per second squared", dataXyz},
    {"STRUCT BODY ROTATION VELOCITY", "radians per second", dataXyz},
    {"PLANE PITCH DEGREES", "radians", dataFloat32},
    {"PLANE BANK DEGREES", "radians", dataFloat32},
    {"PLANE HEADING DEGREES TRUE", "radians", dataFloat32},
    {"TOTAL WEIGHT", "Pounds", dataFloat32},
    {"AIRSPEED TRUE", "Knots", dataFloat32},
    {"SURFACE RELATIVE GROUND SPEED", "feet per second", dataFloat32},
    {"GENERAL ENG PCT MAX RPM:1", "Percent", dataFloat32},
    {"GENERAL ENG PCT MAX RPM:2", "Percent", dataFloat32},
    {"GENERAL ENG PCT MAX RPM:3", "Percent", dataFloat32},
    {"GENERAL ENG PCT MAX RPM:4", "Percent", dataFloat32},
    {"SIM ON GROUND", "Bool", dataInt32},
    {"SURFACE TYPE", "Enum", dataInt32},
    {"AIRCRAFT WIND X", "knots", dataFloat32},
    {"AIRCRAFT WIND Y", "knots", dataFloat32},
    {"AIRCRAFT WIND Z", "knots", dataFloat32},
};

const char* const eventNames[eventCount] = {"SimStart", "SimStop", "Paused", "Unpaused"};

std::uint32_t datumBytes(std::uint32_t dataType) {
    switch (dataType) {
        case dataInt32:
        case dataFloat32:
            return 4;
        case dataInt64:
        case dataFloat64:
            return 8;
        case dataXyz:
            return 24;
        default:
            return 0;
    }
}

bool copyData(const SimConnectMessage& message, FS2020Telemetry& telemetry) {
    if (message.kind != SimConnectMessage::Kind::ObjectData || message.size != messageBytes ||
        message.dataBytes != FS2020Telemetry::dataBytes) {
        return false;
    }
    // The block is 136 bytes by alignment; only the datums' 132 bytes are written.
    std::memcpy(static_cast<void*>(&telemetry), message.data, FS2020Telemetry::dataBytes);
    return true;
}

static_assert(messageBytes == layout::dataStart + FS2020Telemetry::dataBytes, "aircraft data message");

}  // namespace core::simconnect::AircraftDefinition
