#pragma once

#include "core/records/EuroTruckTelemetry.h"
#include "sources/eurotruck/EuroTruckTelemetryDecoder.h"
#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::EuroTruck {

// The source of the SCS truck games (source id 18): the record that the SCS telemetry
// plug-in publishes in shared memory, read once per tick while the plug-in holds its mutex.
// The reader closes its handles when the source is destroyed, connected or not, so that a
// source that saw the plug-in go never keeps the plug-in's mutex from being made again.
class EuroTruckSourceDevice : public SourceDevice {
public:
    explicit EuroTruckSourceDevice(SourceDeviceLogger* logger);

    bool init(const Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return reader.isConnected(); }
    bool getOutput(SourceOutput& output) override;

private:
    SharedMemoryReader<EuroTruckTelemetry> reader;
    EuroTruckTelemetryDecoder decoder;
};

}  // namespace Source::EuroTruck
