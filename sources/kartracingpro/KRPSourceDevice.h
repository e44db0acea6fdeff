#pragma once

#include "core/records/RFactorTelemetry.h"
#include "sources/interface/SourceDevice.h"
#include "sources/kartracingpro/KRPTelemetryDecoder.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::KartRacingPro {

// The source of Kart Racing Pro (source id 16): the record that its plug-in publishes in
// shared memory, read once per tick.
class KRPSourceDevice : public SourceDevice {
public:
    explicit KRPSourceDevice(SourceDeviceLogger* logger);
    // Closes what a connect opened, also without a disconnect: a reader handle left open
    // would keep every later start of the plug-in out.
    ~KRPSourceDevice() override;

    bool init(const Profile::SourceProfile_1& profile) override;
    // A new history: the next new record only primes the source; the rotation filter keeps
    // its own.
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override;
    bool getOutput(SourceOutput& output) override;

private:
    SharedMemoryReader<RFactorTelemetry> reader;
    KRPTelemetryDecoder decoder;
};

}  // namespace Source::KartRacingPro
