#pragma once

#include <cstddef>
#include <cstdint>

namespace Source::NoLimits {

// The TCP connection to NoLimits 2's telemetry server, together with the use of Winsock it
// needs. Connecting never waits: open starts the connect and poll checks it, each without
// blocking, so that a server on another PC over a slow link has connectDeadlineSeconds
// (on the program's clock) to answer. Released by close and the destructor.
class NoLimitsTelemetryConnection {
public:
    enum class OpenResult {
        Connected,
        Connecting,     // started and not yet answered; poll again later
        WinsockFailed,  // Winsock could not be started
        SocketFailed,   // the socket could not be made or set to non-blocking mode
        Refused,        // the server's PC answered that nothing listens at the port
        NoAnswer,       // no answer before the deadline, or the address cannot be reached
    };

    static constexpr double connectDeadlineSeconds = 10.0;

    NoLimitsTelemetryConnection() = default;
    ~NoLimitsTelemetryConnection();
    NoLimitsTelemetryConnection(const NoLimitsTelemetryConnection&) = delete;
    NoLimitsTelemetryConnection& operator=(const NoLimitsTelemetryConnection&) = delete;

    // address holds the four fields of the dotted form, most significant first. An open
    // connection is closed first; on failure nothing stays open. The connect is checked
    // once at once, so a server that answers at once is Connected already.
    OpenResult open(const std::uint8_t address[4], std::uint16_t port);
    // The state of a connect that open left Connecting; on failure nothing stays open.
    OpenResult poll();
    void close();
    bool isOpen() const { return handle != invalidHandle; }
    bool isConnecting() const { return isOpen() && connecting; }

    // One receive without waiting: the number of bytes taken, 0 when nothing was waiting or
    // the connection failed, was closed or is not yet made.
    std::size_t receive(std::uint8_t* buffer, std::size_t size);
    // Sends the telemetry request; false unless all of it was sent.
    bool sendRequest();

private:
    static constexpr std::uintptr_t invalidHandle = ~std::uintptr_t{0};

    OpenResult fail(OpenResult result);

    std::uintptr_t handle = invalidHandle;
    bool winsockStarted = false;
    bool connecting = false;
    double connectStarted = 0.0;
};

}  // namespace Source::NoLimits
