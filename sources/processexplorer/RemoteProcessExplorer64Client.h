#pragma once

#include <cstdint>

#include "core/memory/CommandClient.h"
#include "sources/processexplorer/ProcessInfo.h"

// The main program's side of the MorvaExplorer64 protocol: requests on "Morva64" + "1",
// replies on "Morva64" + "2". One object for the whole program (remoteProcessExplorer64Client),
// used from one thread.
class RemoteProcessExplorer64Client {
public:
    struct ConnectResult {
        bool exchanged;  // the request went out and a fitting reply came back
        bool found;      // the helper found and opened the process
    };
    struct ReadResult {
        bool exchanged;
        bool ok;  // the whole chain and the final read succeeded
    };

    static constexpr const wchar_t* channelBase = L"Morva64";

    RemoteProcessExplorer64Client();
    virtual ~RemoteProcessExplorer64Client();
    RemoteProcessExplorer64Client(const RemoteProcessExplorer64Client&) = delete;
    RemoteProcessExplorer64Client& operator=(const RemoteProcessExplorer64Client&) = delete;

    bool open();
    void close();
    bool isOpen() const { return channel.isOpen(); }
    bool isConnected() const { return isOpen() && connected; }

    ConnectResult connectProcess(const wchar_t* executableName, Source::ProcessExplorer::ProcessInfo& info);
    bool disconnectProcess();
    // A request the helper's reply could not carry (size outside 0 to 2025, more than six
    // levels) is not sent: {true, false}.
    ReadResult readMultipleLevelMemory(void* buffer, int size, unsigned levels, const wchar_t* moduleName,
                                       std::int64_t offset0, std::int64_t offset1, std::int64_t offset2,
                                       std::int64_t offset3);

private:
    core::memory::CommandClient channel;
    bool connected;
};

extern RemoteProcessExplorer64Client remoteProcessExplorer64Client;
