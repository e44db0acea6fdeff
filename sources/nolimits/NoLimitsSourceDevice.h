#pragma once

#include <cstdint>

#include "sources/interface/SourceDevice.h"
#include "sources/nolimits/NoLimitsMotion.h"
#include "sources/nolimits/NoLimitsTelemetryConnection.h"
#include "sources/nolimits/NoLimitsTelemetryMessage.h"
#include "sources/processexplorer/GameDiscovery.h"
#include "sources/processexplorer/OtherHelperNotice.h"

namespace Source::NoLimits {

// NoLimits Rollercoaster (source id 11): NoLimits 1.8.0.2 read from its memory through the
// process-memory access, or NoLimits 2 asked for one telemetry message at a time by TCP at
// the profile's address and port (its telemetry server, started with "--telemetry").
class NoLimitsSourceDevice : public SourceDevice {
public:
    static constexpr double settleSeconds = 2.0;
    static constexpr std::size_t receiveSize = 1000;

    enum class Mode { None, NoLimits1, NoLimits2 };

    explicit NoLimitsSourceDevice(SourceDeviceLogger* logger);
    // Releases a game still held and the connection, and ends a helper program that the
    // process-memory access started.
    ~NoLimitsSourceDevice() override;

    // Keeps the profile's address and port.
    bool init(const Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    bool getOutput(SourceOutput& output) override;

    Mode mode() const { return currentMode; }

private:
    // Reports the state of the NoLimits 2 connect; true once connected.
    bool connectionOpened(NoLimitsTelemetryConnection::OpenResult result);
    // One sample; false when the channel no longer works.
    bool readSample(NoLimitsSample& sample, bool& newData);
    void writeLine(const wchar_t* text);

    ProcessMemory::GameDiscovery discovery{settleSeconds};
    Mode currentMode = Mode::None;
    bool connected = false;
    std::uint8_t address[4] = {127, 0, 0, 1};
    std::uint16_t port = 0;
    NoLimitsTelemetryConnection connection;
    std::uint8_t received[receiveSize];
    NoLimitsMotion motion;
    OtherHelperNotice otherHelpers;
};

}  // namespace Source::NoLimits
