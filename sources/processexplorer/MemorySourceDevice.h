#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "core/memory/KernelHandle.h"
#include "sources/interface/SourceDevice.h"
#include "sources/processexplorer/GameDiscovery.h"

namespace Source::ProcessMemory {

// A line for the user: a source's display name, then text.
void writeSourceLine(SourceDeviceLogger* logger, const wchar_t* displayName, const wchar_t* text);
// The display name, then " lost. Waiting for simulation to (re)start".
void writeSourceLost(SourceDeviceLogger* logger, const wchar_t* displayName);

// For the sources that find their game through the process-explorer access: a game found
// whose process has ended since (while it settled) is lost like one that ends later. Its
// lost line, then the target and the discovery released, so that the lookup begins again.
void releaseEndedTarget(GameDiscovery& discovery, SourceDeviceLogger* logger, const wchar_t* displayName);

// The part shared by the sources that read a 32-bit game's memory directly: the game's
// process, opened for reading when the game is found; the rule that a game found for the
// first time is read only once two seconds have passed; connect, disconnect and
// isConnected; and the user's lines, after the source's display name. Each source supplies
// the lookup of its game, with its version test, and keeps its own layout and maths.
class MemorySourceDevice : public SourceDevice {
public:
    static constexpr double settleSeconds = 2.0;

    // The process is closed here too: a run can end while a game found is still settling,
    // and the dispatcher disconnects only connected sources.
    ~MemorySourceDevice() override;

    // Writes " Waiting for simulation to start.".
    bool init(const Profile::SourceProfile_1& profile) override;
    // Looks the game up while no process is held, opens it and notes when; once it has
    // settled, the source's own last step, then " found.". A held game that has ended is
    // reported lost and looked for again.
    bool connect() override;
    // Closes the process, so that the next connect looks the game up and waits again.
    void disconnect() override;
    bool isConnected() const override { return connected; }

protected:
    MemorySourceDevice(SourceDeviceLogger* logger, const wchar_t* displayName);

    // Finds the game: its process id, or 0 when it is not running, or (after the source's
    // message) when its version is not supported.
    virtual DWORD findGame() = 0;
    // The source's last step once the game has settled; false (after its message) releases
    // the game, so that the lookup and the wait begin again.
    virtual bool confirmGame() { return true; }
    // Forgets the history, at every connect and disconnect.
    virtual void resetHistory() = 0;

    HANDLE process() const { return processHandle.get(); }
    bool read(std::uint32_t address, void* buffer, std::size_t size) const;
    // The game's process is held and has ended.
    bool gameEnded() const;
    // A line for the user: the display name and text.
    void writeLine(const wchar_t* text);
    // The lost line, as writeSourceLost writes it.
    void writeLost();
    // What getOutput gives when the game's data cannot be read: no new data while the
    // source has taken no state yet (a game in its menus), a lost game after that or once
    // the game has ended.
    bool unreadable(bool hadState);

private:
    const wchar_t* displayName;
    core::memory::KernelHandle processHandle;
    GameDiscovery discovery{settleSeconds};
    bool connected = false;
};

}  // namespace Source::ProcessMemory
