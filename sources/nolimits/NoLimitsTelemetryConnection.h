#pragma once

#include <cstddef>
#include <cstdint>

namespace Source::NoLimits {

// The TCP connection to NoLimits 2's telemetry server, together with the use of Winsock it
// needs. Connecting never blocks for long: an unreachable or silent server fails after
// connectWaitMs. Released by close and the destructor.
class NoLimitsTelemetryConnection {
public:
    enum class OpenResult {
        Connected,
        WinsockFailed,  // Winsock could not be started
        SocketFailed,   // the socket could not be made or set to non-blocking mode
        ConnectFailed,  // refused, timed out or failed
    };

    static constexpr unsigned long connectWaitMs = 200;

    NoLimitsTelemetryConnection() = default;
    ~NoLimitsTelemetryConnection();
    NoLimitsTelemetryConnection(const NoLimitsTelemetryConnection&) = delete;
    NoLimitsTelemetryConnection& operator=(const NoLimitsTelemetryConnection&) = delete;

    // address holds the four fields of the dotted form, most significant first. An open
    // connection is closed first; on failure nothing stays open.
    OpenResult open(const std::uint8_t address[4], std::uint16_t port);
    void close();
    bool isOpen() const { return handle != invalidHandle; }

    // One receive without waiting: the number of bytes taken, 0 when nothing was waiting or
    // the connection failed or was closed.
    std::size_t receive(std::uint8_t* buffer, std::size_t size);
    // Sends the telemetry request; false unless all of it was sent.
    bool sendRequest();

private:
    static constexpr std::uintptr_t invalidHandle = ~std::uintptr_t{0};

    std::uintptr_t handle = invalidHandle;
    bool winsockStarted = false;
};

}  // namespace Source::NoLimits
