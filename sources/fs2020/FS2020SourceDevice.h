#pragma once

#include <string>

#include "core/records/FS2020BridgeCommand.h"
#include "sources/fs2020/FS2020BridgeClient.h"
#include "sources/fsx/AircraftMotion.h"
#include "sources/interface/SourceDevice.h"
#include "sources/processexplorer/OtherHelperNotice.h"

namespace Source::FS2020 {

// The source of Microsoft Flight Simulator 2020 (source id 29): the 64-bit bridge
// MorvaFS2020Bridge64, which this source starts, asks once a tick and ends, reads the user
// aircraft through SimConnect; the physics are those of Flight Simulator X without the
// rotational term, with a least-squares differentiator and its own holds.
class FS2020SourceDevice : public SourceDevice {
public:
    explicit FS2020SourceDevice(SourceDeviceLogger* logger);
    // Closes the channel and ends the bridge.
    ~FS2020SourceDevice() override;

    bool init(const Profile::SourceProfile_1& profile) override;
    // Starts the bridge when the channel is not open, then asks it to connect. A bridge that
    // answers counts as connected, even when the simulator is not there yet. No bridge is
    // started without "SimConnect.dll" beside it; the user is told so once.
    bool connect() override;
    // Asks the bridge to close its SimConnect connection; the bridge runs on.
    void disconnect() override;
    bool isConnected() const override { return client.isConnected(); }
    // False when the bridge or the simulator is lost.
    bool getOutput(SourceOutput& output) override;

    // Ends a running bridge: asked to quit, terminated when it does not end in time.
    void killFS2020BridgeIfExists();

    // The bridge to start: "MorvaFS2020Bridge64.exe" beside this program unless a test sets
    // another path (an empty path restores it).
    static void setBridgeExecutablePath(const std::wstring& path);
    static std::wstring getBridgeExecutablePath();

private:
    void message(const wchar_t* suffix);
    bool fail();
    bool lost();
    // "SimConnect.dll" is in the bridge's folder; else, the first time, where it belongs.
    bool simConnectBesideBridge();

    FS2020BridgeClient client;
    OtherHelperNotice otherBridges;
    bool simConnectMissingTold = false;
    bool running = false;
    bool paused = false;
    bool quit = false;
    bool newData = false;
    FS2020Telemetry telemetry;
    FSX::AircraftMotion motion;
};

}  // namespace Source::FS2020
