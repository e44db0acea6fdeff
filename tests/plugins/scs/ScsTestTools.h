#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/records/EuroTruckTelemetry.h"
#include "tests/plugins/pluginhost/PluginHostProcess.h"
#include "tests/plugins/pluginhost/PublishedRecord.h"

namespace scstest {

inline const wchar_t* const mappingName = L"ETS_MORVA_SHARED_MEMORY_";
inline const wchar_t* const mutexName = L"ETS_MORVA_MUTEX_";

// The record's published offsets.
enum : std::size_t {
    counterAt = 0,
    dtAt = 4,
    linearAccelerationAt = 8,
    linearVelocityAt = 20,
    angularVelocityAt = 32,
    angularAccelerationAt = 44,
    cabinAngularAccelerationAt = 56,
    placementAt = 68,
    cabinAt = 80,
    rpmLimitAt = 92,
    rpmAt = 96,
};

// The fake game with the 64-bit plug-in.
class ScsHost : public testsupport::PluginHostProcess {
public:
    explicit ScsHost(const std::string& folder)
        : PluginHostProcess(folder, "ScsTestHost.exe", "MorvaEurotruckPlugin64.dll") {}
    // Initialises as Euro Truck Simulator 2 of version 1.5 would.
    std::string init(const std::string& game = "eut2", const std::string& version = "10005") {
        return command("init 10000 " + game + " " + version);
    }
};

using Reader = testsupport::PublishedRecord<EuroTruckTelemetry>;

inline float f(const Reader& reader, std::size_t offset) {
    return reader.at<float>(offset);
}

}  // namespace scstest
