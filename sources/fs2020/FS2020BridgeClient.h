#pragma once

#include "core/memory/CommandClient.h"
#include "core/records/FS2020BridgeCommand.h"

namespace Source::FS2020 {

// The main program's end of the MorvaFS2020Bridge64 protocol: commands on
// "FS2020Bridge64" + "1", replies on "FS2020Bridge64" + "2". Used by the FS2020 source on
// the dispatcher thread; each exchange waits at most the channel's time-outs. No operation
// closes the channel on failure: that is the caller's decision.
class FS2020BridgeClient {
public:
    struct Result {
        bool exchanged;  // the command went out and its reply came back whole
        bool flag;       // the bridge's status, or its connected byte
    };

    static constexpr const wchar_t* channelBase = L"FS2020Bridge64";

    FS2020BridgeClient() = default;
    virtual ~FS2020BridgeClient();
    FS2020BridgeClient(const FS2020BridgeClient&) = delete;
    FS2020BridgeClient& operator=(const FS2020BridgeClient&) = delete;

    bool open();
    // Clears connected and closes both ends.
    void close();
    bool isOpen() const { return channel.isOpen(); }
    bool isConnected() const { return isOpen() && connected; }

    // A status of 1 makes the client connected; 0 leaves it as it was.
    Result connectFS2020();
    // Clears connected first, whatever the outcome.
    bool disconnectFS2020();
    // The reply is copied out only when its connected byte is 1.
    Result readFSTelemetry(FS2020TelemetryReply& reply);

private:
    // One command and its reply of exactly replyLength bytes with the command's code.
    bool exchange(const char* location, std::int32_t code, unsigned replyLength);

    bool connected = false;
    core::memory::CommandClient channel;
};

}  // namespace Source::FS2020
