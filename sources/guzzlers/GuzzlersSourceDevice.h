#pragma once

#include <cstdint>

#include "sources/guzzlers/GuzzlersMotion.h"
#include "sources/interface/SourceDevice.h"
#include "sources/processexplorer/GameDiscovery.h"
#include "sources/processexplorer/OtherHelperNotice.h"

namespace Source::Guzzlers {

// Gas Guzzlers 1.8.0.0, 32-bit (source id 26): the car's world matrix read through the
// process-memory access, directly or through the helper program.
class GuzzlersSourceDevice : public SourceDevice {
public:
    static constexpr double settleSeconds = 5.0;

    explicit GuzzlersSourceDevice(SourceDeviceLogger* logger);
    // Releases a game still held (a run can end while it settles) and ends a helper program
    // that the process-memory access started.
    ~GuzzlersSourceDevice() override;

    bool init(const Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    bool getOutput(SourceOutput& output) override;

private:
    void writeLine(const wchar_t* text);

    ProcessMemory::GameDiscovery discovery{settleSeconds};
    bool connected = false;
    GuzzlersMotion motion;
    OtherHelperNotice otherHelpers;
};

}  // namespace Source::Guzzlers
