#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sources/udp/UdpSocket.h"

namespace Source {

class SourceDeviceLogger;

// How a source words a failed receive after its prefix: " Socket error." alone, or
// " Socket error: " followed by the decimal error code.
enum class SocketErrorText { Plain, WithCode };

// The listening socket of one network source: opening it with the user's messages, and
// draining what queued since the last tick. The receive buffer is made once here, so a
// drain allocates nothing. Datagrams are taken from any sender on the bound address.
class UdpListener {
public:
    // The most datagrams one drain reads, so that a flooding sender cannot hold up the
    // 100 Hz tick; what is left waits for the next drain.
    static constexpr std::size_t maxDatagramsPerDrain = 1000;

    enum class DrainResult {
        Kept,         // the acceptance test kept at least one datagram
        NothingKept,  // the queue was empty, or nothing passed the test
        SocketError,  // a receive failed; the message has been written
    };

    // messagePrefix goes in front of every message (the source's display name, or empty).
    UdpListener(std::size_t receiveBufferSize, std::wstring messagePrefix, SocketErrorText errorText);

    // Opens the socket, makes it non-blocking and binds it to the address (four fields,
    // most significant first) and port. Writes " Socket initialized. Listening." or the
    // reason of the failure to logger (which may be null) and returns whether it listens.
    bool open(SourceDeviceLogger* logger, const std::uint8_t address[4], std::uint16_t port);
    void close() { socket.close(); }
    bool isOpen() const { return socket.isOpen(); }
    std::uint16_t localPort() const { return socket.localPort(); }
    // Whether a datagram waits to be drained.
    bool hasPending() const { return socket.hasPending(); }
    std::size_t receiveBufferSize() const { return buffer.size(); }

    // Reads every queued datagram in arrival order and hands each one of positive length
    // to accept(const std::uint8_t* data, std::size_t size), which returns whether it kept
    // it. A datagram larger than the buffer is dropped and the drain goes on. On a receive
    // error the socket error message is written (the socket stays open).
    template <typename Accept>
    DrainResult drain(SourceDeviceLogger* logger, Accept&& accept);

    // Writes the prefix and text as one line of the source message list.
    void writeMessage(SourceDeviceLogger* logger, const wchar_t* text) const;

private:
    void reportSocketError(SourceDeviceLogger* logger, int code) const;
    void noteOversize();

    UdpSocket socket;
    std::vector<std::uint8_t> buffer;
    std::wstring prefix;
    SocketErrorText errorText;
    bool oversizeLogged = false;
};

template <typename Accept>
UdpListener::DrainResult UdpListener::drain(SourceDeviceLogger* logger, Accept&& accept) {
    bool kept = false;
    for (std::size_t count = 0; count < maxDatagramsPerDrain; ++count) {
        const UdpSocket::Received received = socket.receive(buffer.data(), buffer.size());
        switch (received.status) {
            case UdpSocket::ReceiveStatus::Datagram:
                if (accept(static_cast<const std::uint8_t*>(buffer.data()), received.length))
                    kept = true;
                break;
            case UdpSocket::ReceiveStatus::Oversize:
                noteOversize();
                break;
            case UdpSocket::ReceiveStatus::Error:
                reportSocketError(logger, received.errorCode);
                return DrainResult::SocketError;
            case UdpSocket::ReceiveStatus::Empty:
                return kept ? DrainResult::Kept : DrainResult::NothingKept;
        }
    }
    return kept ? DrainResult::Kept : DrainResult::NothingKept;
}

}  // namespace Source
