#pragma once

#include "core/records/Publication.h"
#include "core/records/RFactorTelemetry.h"
#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::RFactor {

// What the rFactor and Kart Racing Pro sources share: the shared record of their plug-ins,
// its liveness and a tick's copies of it. A source keeps only its decoder.
class RFactorRecordSourceDevice : public SourceDevice {
public:
    RFactorRecordSourceDevice(SourceDeviceLogger* logger, const Plugin::Publication& publication);
    // Closes what a connect opened, also without a disconnect: a reader handle left open
    // would keep every later start of the plug-in out.
    ~RFactorRecordSourceDevice() override;

    bool init(const Profile::SourceProfile_1& profile) override;
    // A new history: the next new record only primes the source.
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override;
    bool getOutput(SourceOutput& output) override;

protected:
    // Forgets the records: called at every connect.
    virtual void resetHistory() = 0;
    // record: this tick's copy; liveOrientation: the orientation as it stands in the
    // shared record after the copy.
    virtual void decode(const RFactorTelemetry& record, const float (&liveOrientation)[9], SourceOutput& output) = 0;
    // The publisher is gone; wait: what the liveness test's wait returned.
    virtual void lost(unsigned long wait);

private:
    SharedMemoryReader<RFactorTelemetry> reader;
};

}  // namespace Source::RFactor
