#pragma once

#include <cstdio>
#include <string>

#include "core/records/AeroflyTelemetry.h"
#include "core/records/Publications.h"
#include "tests/plugins/aerofly/AeroflyStream.h"
#include "tests/plugins/pluginhost/FakeHostProcess.h"
#include "tests/plugins/pluginhost/PublishedRecord.h"
#include "tests/sources/records/PublishedOffsets.h"

namespace aeroflytest {

using namespace recordtest::aerofly;

// The fake simulator with the plug-in.
class AeroflyHost : public testsupport::FakeHostProcess {
public:
    explicit AeroflyHost(const std::string& folder)
        : FakeHostProcess(folder, {"AeroflyTestHost.exe", "MorvaAeroflyPlugin64.dll"}) {}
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

// The plug-in's publication as a second process sees it (open it first).
class Reader : public testsupport::PublishedRecord<AeroflyTelemetry> {
public:
    Reader() : PublishedRecord(Plugin::Publications::Aerofly) {}
};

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
