#include "sources/nolimits/NoLimitsTelemetryConnection.h"

#include <winsock2.h>

#include <climits>

#include "sources/nolimits/NoLimitsTelemetryMessage.h"

namespace Source::NoLimits {

namespace {

SOCKET native(std::uintptr_t handle) {
    return static_cast<SOCKET>(handle);
}

// Waits for a non-blocking connect to end; true when it succeeded. Windows reports a failed
// connect in the except set.
bool connected(SOCKET s) {
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval wait{};
    wait.tv_sec = 0;
    wait.tv_usec = static_cast<long>(NoLimitsTelemetryConnection::connectWaitMs * 1000);
    if (select(0, nullptr, &writable, &failed, &wait) <= 0 || FD_ISSET(s, &failed) || !FD_ISSET(s, &writable)) {
        return false;
    }
    int error = 0;
    int length = sizeof error;
    return getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 && error == 0;
}

}  // namespace

NoLimitsTelemetryConnection::~NoLimitsTelemetryConnection() {
    close();
}

NoLimitsTelemetryConnection::OpenResult NoLimitsTelemetryConnection::open(const std::uint8_t address[4],
                                                                          std::uint16_t port) {
    close();
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return OpenResult::WinsockFailed;
    }
    winsockStarted = true;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        close();
        return OpenResult::SocketFailed;
    }
    handle = static_cast<std::uintptr_t>(s);
    // Non-blocking before connecting, so that an unanswered connect cannot hold the caller.
    u_long on = 1;
    if (ioctlsocket(s, FIONBIO, &on) != 0) {
        close();
        return OpenResult::SocketFailed;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl((std::uint32_t{address[0]} << 24) | (std::uint32_t{address[1]} << 16) |
                                   (std::uint32_t{address[2]} << 8) | std::uint32_t{address[3]});
    const bool started = ::connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 ||
                         WSAGetLastError() == WSAEWOULDBLOCK;
    if (!started || !connected(s)) {
        close();
        return OpenResult::ConnectFailed;
    }
    return OpenResult::Connected;
}

void NoLimitsTelemetryConnection::close() {
    if (isOpen()) {
        closesocket(native(handle));
        handle = invalidHandle;
    }
    if (winsockStarted) {
        WSACleanup();
        winsockStarted = false;
    }
}

std::size_t NoLimitsTelemetryConnection::receive(std::uint8_t* buffer, std::size_t size) {
    if (!isOpen()) {
        return 0;
    }
    const int count = size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    const int received = recv(native(handle), reinterpret_cast<char*>(buffer), count, 0);
    return received > 0 ? static_cast<std::size_t>(received) : 0;
}

bool NoLimitsTelemetryConnection::sendRequest() {
    if (!isOpen()) {
        return false;
    }
    const auto request = NoLimitsTelemetryMessage::request();
    return send(native(handle), reinterpret_cast<const char*>(request.data()), static_cast<int>(request.size()), 0) ==
           static_cast<int>(request.size());
}

}  // namespace Source::NoLimits
