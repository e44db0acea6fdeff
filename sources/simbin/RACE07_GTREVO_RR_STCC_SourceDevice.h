#pragma once

#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/GameMapping.h"
#include "sources/sharedmemory/GamePresence.h"
#include "sources/sharedmemory/HeldMutex.h"
#include "sources/simbin/SimbinTelemetryDecoder.h"

namespace Source::Simbin {

// The source of RACE 07, GTR Evolution, STCC and RaceRoom where it offers the same record
// (source id 2): alive while RACE 07 holds its application mutex or, without it, while
// RaceRoom's mutex exists; acceleration, handling and the tilt of gravity.
class RACE07_GTREVO_RR_STCC_SourceDevice : public SourceDevice {
public:
    static constexpr const wchar_t* mutexName = L"Global\\RACE 07_APP_MUTEX_";
    static constexpr const wchar_t* mappingName = L"$Race$";

    explicit RACE07_GTREVO_RR_STCC_SourceDevice(SourceDeviceLogger* logger);

    bool init(const Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    bool getOutput(SourceOutput& output) override;

private:
    bool isAlive();

    HeldMutex mutex;
    GamePresence raceroom;
    bool raceroomMode = false;
    GameMapping mapping;
    SimbinTelemetryDecoder decoder;
    bool connected = false;
};

}  // namespace Source::Simbin
