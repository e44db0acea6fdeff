#pragma once

#include "sources/assettocorsa/AssettoCorsaPageDecoder.h"
#include "sources/factory/SourceIds.h"
#include "sources/interface/SourceDevice.h"
#include "sources/sharedmemory/GameMapping.h"

namespace Source::AssettoCorsa {

// The names of the three pages a game of the family publishes.
struct PageNames {
    const wchar_t* staticPage;
    const wchar_t* physicsPage;
    const wchar_t* graphicsPage;
};

// What the two Assetto Corsa games share: the three pages the game creates, opened read-only
// once all exist, and read every tick. The game gone, the pages live on through these
// handles and every tick is simply no new data, until a restarted game writes into them.
class AssettoCorsaSourceDevice : public SourceDevice {
public:
    ~AssettoCorsaSourceDevice() override;

    // Writes "Listening." (no name in front).
    bool init(const Profile::SourceProfile_1& profile) override;
    // Opens the static, physics and graphics pages; false, silently, until all three exist.
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    // Always true.
    bool getOutput(SourceOutput& output) override;

    const PageNames& getPageNames() const { return names; }
    const AssettoCorsaPageDecoder& getDecoder() const { return decoder; }

protected:
    AssettoCorsaSourceDevice(SourceDeviceLogger* logger, const PageNames& names, SourceId id);

private:
    PageNames names;
    GameMapping staticPage;
    GameMapping physicsPage;
    GameMapping graphicsPage;
    bool connected = false;
    AssettoCorsaPageDecoder decoder;
};

}  // namespace Source::AssettoCorsa
