#pragma once

#include "sources/interface/SourceDevice.h"
#include "sources/rrre/RRRETelemetryDecoder.h"
#include "sources/sharedmemory/GameMapping.h"
#include "sources/sharedmemory/GamePresence.h"

namespace Source::RRRE {

// The source of RaceRoom Racing Experience (source id 23): the game's "$R3E" shared memory,
// with the game's named mutex as the sign that it runs.
class RRRE_SourceDevice : public SourceDevice {
public:
    static constexpr const wchar_t* mappingName = L"$R3E";

    explicit RRRE_SourceDevice(SourceDeviceLogger* logger);

    bool init(const Profile::SourceProfile_1& profile) override;
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    // Tests the game's presence on every eleventh call only; in between the record is read
    // as it stands.
    bool getOutput(SourceOutput& output) override;

private:
    GamePresence presence;
    GameMapping mapping;
    RRRETelemetryDecoder decoder;
    bool connected = false;
};

}  // namespace Source::RRRE
