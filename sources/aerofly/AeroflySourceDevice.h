#pragma once

#include "core/records/AeroflyTelemetry.h"
#include "sources/aerofly/AeroflyTelemetryDecoder.h"
#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::Aerofly {

// The source of Aerofly FS 2 (source id 24): the record that the Aerofly plug-in publishes
// in shared memory, read once per tick while the plug-in holds its mutex. The reader
// closes its handles when the source is destroyed, connected or not, so that a source that
// saw the plug-in go never keeps the plug-in's mutex from being made again.
class AeroflySourceDevice : public SourceDevice {
public:
    explicit AeroflySourceDevice(SourceDeviceLogger* logger);

    bool init(const Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return reader.isConnected(); }
    bool getOutput(SourceOutput& output) override;

private:
    SharedMemoryReader<AeroflyTelemetry> reader;
    AeroflyTelemetryDecoder decoder;
};

}  // namespace Source::Aerofly
