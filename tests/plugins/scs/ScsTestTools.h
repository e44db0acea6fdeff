#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/records/EuroTruckTelemetry.h"
#include "core/records/Publications.h"
#include "tests/plugins/pluginhost/FakeHostProcess.h"
#include "tests/plugins/pluginhost/PublishedRecord.h"
#include "tests/sources/records/PublishedOffsets.h"

namespace scstest {

using namespace recordtest::eurotruck;

#if defined(_WIN64)
inline constexpr const char* pluginLibrary = "MorvaEurotruckPlugin64.dll";
#else
inline constexpr const char* pluginLibrary = "MorvaEurotruckPlugin32.dll";
#endif

// The fake game with the plug-in of this build's width.
class ScsHost : public testsupport::FakeHostProcess {
public:
    explicit ScsHost(const std::string& folder) : FakeHostProcess(folder, {"ScsTestHost.exe", pluginLibrary}) {}
    // Initialises as Euro Truck Simulator 2 of version 1.5 would.
    std::string init(const std::string& game = "eut2", const std::string& version = "10005") {
        return command("init 10000 " + game + " " + version);
    }
};

// The plug-in's publication as a second process sees it (open it first).
class Reader : public testsupport::PublishedRecord<EuroTruckTelemetry> {
public:
    Reader() : PublishedRecord(Plugin::Publications::EuroTruck) {}
};

inline float f(const Reader& reader, std::size_t offset) {
    return reader.at<float>(offset);
}

}  // namespace scstest
