#pragma once

#include <cstdio>
#include <string>

#include "core/records/AeroflyTelemetry.h"
#include "tests/plugins/aerofly/AeroflyStream.h"
#include "tests/plugins/pluginhost/PluginHostProcess.h"
#include "tests/plugins/pluginhost/PublishedRecord.h"
#include "tests/sources/records/PublishedOffsets.h"

namespace aeroflytest {

inline const wchar_t* const mappingName = L"AEROFLY_MORVA_SHARED_MEMORY_";
inline const wchar_t* const mutexName = L"AEROFLY_MORVA_MUTEX_";

using namespace recordtest::aerofly;

// The fake simulator with the plug-in.
class AeroflyHost : public testsupport::PluginHostProcess {
public:
    explicit AeroflyHost(const std::string& folder)
        : PluginHostProcess(folder, "AeroflyTestHost.exe", "MorvaAeroflyPlugin64.dll") {}
    // One frame with the stream's messages; the answer tells what the plug-in sent back.
    std::string update(const Stream& stream, double dt = 0.02) { return update(stream, stream.messages, dt); }
    std::string update(const Stream& stream, std::uint32_t count, double dt) {
        std::string hex;
        char pair[3];
        for (std::uint8_t b : stream.bytes) {
            std::snprintf(pair, sizeof pair, "%02x", b);
            hex += pair;
        }
        return command("update " + std::to_string(dt) + " " + std::to_string(count) + " " + hex);
    }
};

using Reader = testsupport::PublishedRecord<AeroflyTelemetry>;

// Straight flight at 60 m/s without rotation, at the given attitude (radians).
inline Stream straight(double pitchValue, double bankValue) {
    Stream s;
    s.scalar(pitch, pitchValue)
        .scalar(bank, bankValue)
        .scalar(valueA, 0.0)
        .scalar(valueB, 0.0)
        .vector(velocity, 60.0, 0.0, 0.0)
        .vector(angularVelocity, 0.0, 0.0, 0.0)
        .scalar(engineLevel, 0.6)
        .narrowName("c172");
    return s;
}

}  // namespace aeroflytest
