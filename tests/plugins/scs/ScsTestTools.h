#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/records/EuroTruckTelemetry.h"
#include "tests/plugins/pluginhost/PluginHostProcess.h"
#include "tests/plugins/pluginhost/PublishedRecord.h"
#include "tests/sources/records/PublishedOffsets.h"

namespace scstest {

inline const wchar_t* const mappingName = L"ETS_MORVA_SHARED_MEMORY_";
inline const wchar_t* const mutexName = L"ETS_MORVA_MUTEX_";

using namespace recordtest::eurotruck;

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
