#pragma once

#include "core/matrix/AlignedObject.h"
#include "sources/interface/SourceDeviceLogger.h"
#include "sources/interface/SourceOutput.h"

namespace Source {

namespace Profile {
struct SourceProfile_1;
}

// One simulator's telemetry, read by the dispatcher thread once per tick. Sources hold
// GPVector3 state, so they are allocated 16-byte aligned.
class SourceDevice : public core::matrix::AlignedObject {
public:
    // The sink is not owned and outlives the source.
    explicit SourceDevice(SourceDeviceLogger* logger);
    virtual ~SourceDevice();

    // Once per run, right after creation; false ends the run's set-up.
    virtual bool init(const Profile::SourceProfile_1& profile) = 0;
    // Finds the simulation and opens its channel; called only while isConnected is false.
    virtual bool connect() = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    // One read per tick: false when the simulation or the channel is lost. On true the
    // source has written valid and hold (and holdTime when hold is set).
    virtual bool getOutput(SourceOutput& output) = 0;

    SourceDeviceLogger* getLogger() const { return logger; }

    SourceDevice(const SourceDevice&) = delete;
    SourceDevice& operator=(const SourceDevice&) = delete;

protected:
    SourceDeviceLogger* logger;
};

}  // namespace Source
