#pragma once

#include "sources/falcon/FalconFlightDataDecoder.h"
#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/GameMapping.h"
#include "sources/sharedmemory/GamePresence.h"

namespace Source::Falcon {

// The source of Falcon BMS (source id 21): the flight data the simulator publishes in
// "FalconSharedMemoryArea", with its "multithread" mutex as the sign that it runs.
class FalconSourceDevice : public SourceDevice {
public:
    static constexpr const wchar_t* mappingName = L"FalconSharedMemoryArea";
    static constexpr const wchar_t* mutexName = L"multithread";

    explicit FalconSourceDevice(SourceDeviceLogger* logger);

    bool init(const Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    // Tests the simulator's presence on every eleventh call only.
    bool getOutput(SourceOutput& output) override;

private:
    void writeLine(const wchar_t* before, const wchar_t* after);

    GamePresence presence;
    GameMapping mapping;
    FalconFlightDataDecoder decoder;
    bool connected = false;
};

}  // namespace Source::Falcon
