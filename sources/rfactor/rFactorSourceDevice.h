#pragma once

#include "core/records/RFactorTelemetry.h"
#include "sources/interface/SourceDevice.h"
#include "sources/rfactor/RFactorTelemetryDecoder.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::RFactor {

// The source of rFactor, rFactor 2 and the games on their engines (source id 5): the record
// that the rFactor plug-ins publish in shared memory, read once per tick.
class rFactorSourceDevice : public SourceDevice {
public:
    explicit rFactorSourceDevice(SourceDeviceLogger* logger);
    // Closes what a connect opened, also without a disconnect: a reader handle left open
    // would keep every later start of the plug-in out.
    ~rFactorSourceDevice() override;

    bool init(const Profile::SourceProfile_1& profile) override;
    // A new history: the next new record only primes the source.
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override;
    bool getOutput(SourceOutput& output) override;

private:
    SharedMemoryReader<RFactorTelemetry> reader;
    RFactorTelemetryDecoder decoder;
};

}  // namespace Source::RFactor
