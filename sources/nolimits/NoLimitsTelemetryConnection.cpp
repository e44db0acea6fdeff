#include "sources/nolimits/NoLimitsTelemetryConnection.h"

#include <winsock2.h>

#include <climits>

#include "core/util/Clock.h"

#include "sources/nolimits/NoLimitsTelemetryMessage.h"

namespace Source::NoLimits {

namespace {

SOCKET native(std::uintptr_t handle) {
    return static_cast<SOCKET>(handle);
}

// A failed connect's error: refused, or anything else, which for the user means that the
// server's PC did not answer.
NoLimitsTelemetryConnection::OpenResult failure(int error) {
    return error == WSAECONNREFUSED ? NoLimitsTelemetryConnection::OpenResult::Refused
                                    : NoLimitsTelemetryConnection::OpenResult::NoAnswer;
}

int pendingError(SOCKET s) {
    int error = 0;
    int length = sizeof error;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) {
        return WSAGetLastError();
    }
    return error;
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
        return fail(OpenResult::SocketFailed);
    }
    handle = static_cast<std::uintptr_t>(s);
    // Non-blocking before connecting, so that an unanswered connect cannot hold the caller.
    u_long on = 1;
    if (ioctlsocket(s, FIONBIO, &on) != 0) {
        return fail(OpenResult::SocketFailed);
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl((std::uint32_t{address[0]} << 24) | (std::uint32_t{address[1]} << 16) |
                                   (std::uint32_t{address[2]} << 8) | std::uint32_t{address[3]});
    if (::connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            return fail(failure(error));
        }
    }
    connecting = true;
    connectStarted = core::util::Clock::seconds();
    return poll();
}

NoLimitsTelemetryConnection::OpenResult NoLimitsTelemetryConnection::poll() {
    if (!isOpen()) {
        return OpenResult::NoAnswer;
    }
    if (!connecting) {
        return OpenResult::Connected;
    }
    const SOCKET s = native(handle);
    // Zero wait. Windows reports a failed connect in the except set.
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval noWait{};
    const int ready = select(0, nullptr, &writable, &failed, &noWait);
    if (ready < 0) {
        return fail(OpenResult::SocketFailed);
    }
    if (ready > 0) {
        const int error = pendingError(s);
        if (FD_ISSET(s, &failed) || error != 0) {
            return fail(failure(error));
        }
        connecting = false;
        return OpenResult::Connected;
    }
    if (core::util::Clock::seconds() - connectStarted >= connectDeadlineSeconds) {
        return fail(OpenResult::NoAnswer);
    }
    return OpenResult::Connecting;
}

NoLimitsTelemetryConnection::OpenResult NoLimitsTelemetryConnection::fail(OpenResult result) {
    close();
    return result;
}

void NoLimitsTelemetryConnection::close() {
    if (isOpen()) {
        closesocket(native(handle));
        handle = invalidHandle;
    }
    connecting = false;
    if (winsockStarted) {
        WSACleanup();
        winsockStarted = false;
    }
}

std::size_t NoLimitsTelemetryConnection::receive(std::uint8_t* buffer, std::size_t size) {
    if (!isOpen() || connecting) {
        return 0;
    }
    const int count = size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    const int received = recv(native(handle), reinterpret_cast<char*>(buffer), count, 0);
    return received > 0 ? static_cast<std::size_t>(received) : 0;
}

bool NoLimitsTelemetryConnection::sendRequest() {
    if (!isOpen() || connecting) {
        return false;
    }
    const auto request = NoLimitsTelemetryMessage::request();
    return send(native(handle), reinterpret_cast<const char*>(request.data()), static_cast<int>(request.size()), 0) ==
           static_cast<int>(request.size());
}

}  // namespace Source::NoLimits
