#pragma once

#include "core/memory/KernelHandle.h"
#include "sources/interface/SourceDevice.h"
#include "sources/iracing/IRacingTelemetryDecoder.h"
#include "sources/iracing/IRacingTelemetryReader.h"
#include "sources/sharedmemory/GameMapping.h"

namespace Source::IRacing {

// The source of iRacing (source id 7): the simulator's own telemetry mapping and its
// data-valid event, read through the telemetry interface of IRacingTelemetryReader.
class IRacingSourceDevice2 : public SourceDevice {
public:
    static constexpr const wchar_t* mappingName = L"Local\\IRSDKMemMapFileName";
    static constexpr const wchar_t* eventName = L"Local\\IRSDKDataValidEvent";
    // The longest connect waits for the simulator's next data.
    static constexpr unsigned long dataWaitMilliseconds = 1000;

    explicit IRacingSourceDevice2(SourceDeviceLogger* logger);
    ~IRacingSourceDevice2() override;

    bool init(const Profile::SourceProfile_1& profile) override;
    // Opens the mapping and the event (each only once), waits up to a second for new data
    // and finds the variables; false without a message while any of it is missing.
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    bool getOutput(SourceOutput& output) override;

private:
    // Opens what is not open yet; true when the mapping and the event both are.
    bool startUp();
    void shutDown();
    IRacingTelemetryReader::Fetch fetch();
    void writeLine(const wchar_t* text);

    GameMapping mapping;
    core::memory::KernelHandle dataValidEvent;
    IRacingTelemetryReader reader;
    IRacingTelemetryDecoder decoder;
    bool connected = false;
};

}  // namespace Source::IRacing
