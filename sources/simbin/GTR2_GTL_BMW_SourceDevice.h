#pragma once

#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/GameMapping.h"
#include "sources/sharedmemory/HeldMutex.h"
#include "sources/simbin/SimbinTelemetryDecoder.h"

namespace Source::Simbin {

// The source of GTR2, GT Legends and BMW M3 Challenge (source id 3): the games' common
// record, alive while the game holds its application mutex; acceleration only.
class GTR2_GTL_BMW_SourceDevice : public SourceDevice {
public:
    static constexpr const wchar_t* mutexNames[] = {L"Global\\GTR2_APP_MUTEX_", L"Global\\GT Legends_APP_MUTEX_",
                                                    L"Global\\BMW M3 Challenge_APP_MUTEX_"};
    static constexpr const wchar_t* mappingNames[] = {L"$gtr2$", L"$gtlegends$"};

    explicit GTR2_GTL_BMW_SourceDevice(SourceDeviceLogger* logger);

    bool init(const Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    bool getOutput(SourceOutput& output) override;

private:
    HeldMutex mutex;
    GameMapping mapping;
    SimbinTelemetryDecoder decoder;
    bool connected = false;
};

}  // namespace Source::Simbin
