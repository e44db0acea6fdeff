#pragma once

#include <windows.h>

#include <string>

#include "core/memory/CommandServer.h"
#include "core/records/FS2020BridgeCommand.h"
#include "core/simconnect/SimConnectBinding.h"
#include "core/simconnect/SimConnectMessage.h"

// Serves the main program's FS2020 source: connects to Microsoft Flight Simulator 2020 as a
// SimConnect client, keeps its newest aircraft data and flight state, and answers one
// command at a time on "FS2020Bridge64" + "1" with replies on "FS2020Bridge64" + "2".
// SimConnect is polled before each command, so no callback thread exists. One object for
// the whole program; one thread uses it.
class FS2020BridgeServer {
public:
    static constexpr const wchar_t* channelBase = L"FS2020Bridge64";

    FS2020BridgeServer() = default;
    virtual ~FS2020BridgeServer();
    FS2020BridgeServer(const FS2020BridgeServer&) = delete;
    FS2020BridgeServer& operator=(const FS2020BridgeServer&) = delete;

    // Loads the client library from a full path. A missing or incomplete library is logged
    // once; every CONNECT_FS2020 then answers status 0.
    bool loadSimConnect(const std::wstring& library);
    bool open();
    bool isOpen() const { return channel.isOpen(); }
    // Polls SimConnect, then serves at most one command; false ends the program.
    bool loop();
    // Opens and sets up the connection; a connection already open is closed first.
    bool connectFS2020();
    // Handles every waiting message; false after a SimConnect exception.
    bool retrieveFS2020Packets();

private:
    void disconnectFS2020();
    void handleMessage(const core::simconnect::SimConnectMessage& message);
    unsigned serve(const unsigned char* command, unsigned length, unsigned char* reply);

    core::simconnect::SimConnectBinding simConnect;
    HANDLE connection = nullptr;
    bool connected = false;
    bool running = false;
    bool paused = false;
    bool quit = false;
    bool newData = false;
    bool exception = false;
    FS2020Telemetry telemetry;
    core::memory::CommandServer channel;
    // The reply being served carries newData, which it then has handed over.
    bool replyCarriesNewData = false;
};
