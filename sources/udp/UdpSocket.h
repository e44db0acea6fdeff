#pragma once

#include <cstddef>
#include <cstdint>

namespace Source {

// One non-blocking IPv4 UDP socket, together with the use of the platform's socket
// library that it needs (Winsock on Windows). Each object pairs its own start-up with its
// own clean-up: the library is released only by an object that started it.
class UdpSocket {
public:
    enum class OpenResult {
        Bound,          // listening on the address and port
        StartupFailed,  // the socket library could not be started
        SocketFailed,   // socket, non-blocking mode or bind failed
    };

    enum class ReceiveStatus {
        Datagram,  // length bytes were received
        Empty,     // nothing queued, or an empty datagram
        Oversize,  // a datagram larger than the buffer arrived and was dropped
        Error,     // any other failure; errorCode says which
    };

    struct Received {
        ReceiveStatus status;
        std::size_t length;
        int errorCode;
    };

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // address holds the four fields of the dotted form, most significant first. An open
    // socket is closed first.
    OpenResult open(const std::uint8_t address[4], std::uint16_t port);
    // Closes the socket and releases the socket library if this object started it.
    void close();
    bool isOpen() const { return handle != invalidHandle; }

    // One datagram into buffer, without waiting. Datagrams from any sender are taken.
    Received receive(std::uint8_t* buffer, std::size_t size);

    // The bound port (useful when 0 was asked for), or 0 without a socket.
    std::uint16_t localPort() const;
    // Whether a datagram waits to be received.
    bool hasPending() const;

private:
    static constexpr std::intptr_t invalidHandle = -1;

    std::intptr_t handle = invalidHandle;
    bool libraryStarted = false;
};

}  // namespace Source
