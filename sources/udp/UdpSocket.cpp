#include "sources/udp/UdpSocket.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#endif

#include <climits>
#include <cstring>

namespace Source {

namespace {

#ifdef _WIN32
using NativeSocket = SOCKET;
const NativeSocket nativeInvalid = INVALID_SOCKET;

bool startLibrary() {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}
void stopLibrary() {
    WSACleanup();
}
int lastError() {
    return WSAGetLastError();
}
bool setNonBlocking(NativeSocket s) {
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}
void closeNative(NativeSocket s) {
    closesocket(s);
}
#else
using NativeSocket = int;
const NativeSocket nativeInvalid = -1;

bool startLibrary() {
    return true;
}
void stopLibrary() {}
int lastError() {
    return errno;
}
bool setNonBlocking(NativeSocket s) {
    const int flags = fcntl(s, F_GETFL, 0);
    return flags != -1 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}
void closeNative(NativeSocket s) {
    ::close(s);
}
#endif

NativeSocket toNative(std::intptr_t handle) {
    return static_cast<NativeSocket>(handle);
}

}  // namespace

UdpSocket::~UdpSocket() {
    close();
}

UdpSocket::OpenResult UdpSocket::open(const std::uint8_t address[4], std::uint16_t port) {
    close();
    if (!startLibrary())
        return OpenResult::StartupFailed;
    libraryStarted = true;

    const NativeSocket s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    bool good = s != nativeInvalid && setNonBlocking(s);
    if (good) {
        sockaddr_in local;
        std::memset(&local, 0, sizeof local);
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        const std::uint32_t hostOrder = (std::uint32_t(address[0]) << 24) | (std::uint32_t(address[1]) << 16) |
                                        (std::uint32_t(address[2]) << 8) | std::uint32_t(address[3]);
        local.sin_addr.s_addr = htonl(hostOrder);
        good = bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    }
    if (!good) {
        if (s != nativeInvalid)
            closeNative(s);
        close();
        return OpenResult::SocketFailed;
    }
    handle = static_cast<std::intptr_t>(s);
    return OpenResult::Bound;
}

void UdpSocket::close() {
    if (handle != invalidHandle) {
        closeNative(toNative(handle));
        handle = invalidHandle;
    }
    if (libraryStarted) {
        stopLibrary();
        libraryStarted = false;
    }
}

UdpSocket::Received UdpSocket::receive(std::uint8_t* buffer, std::size_t size) {
    if (handle == invalidHandle)
        return {ReceiveStatus::Error, 0, 0};
    const int capacity = size > INT_MAX ? INT_MAX : static_cast<int>(size);
#ifdef _WIN32
    const int got = recv(toNative(handle), reinterpret_cast<char*>(buffer), capacity, 0);
    if (got == SOCKET_ERROR) {
        const int code = lastError();
        if (code == WSAEWOULDBLOCK)
            return {ReceiveStatus::Empty, 0, code};
        // Windows drops the rest of a datagram that does not fit and says so.
        if (code == WSAEMSGSIZE)
            return {ReceiveStatus::Oversize, 0, code};
        return {ReceiveStatus::Error, 0, code};
    }
#else
    // MSG_TRUNC makes Linux return the datagram's real length, so an oversize one shows.
    const ssize_t got = recv(toNative(handle), buffer, static_cast<std::size_t>(capacity), MSG_TRUNC);
    if (got < 0) {
        const int code = lastError();
        if (code == EAGAIN || code == EWOULDBLOCK)
            return {ReceiveStatus::Empty, 0, code};
        return {ReceiveStatus::Error, 0, code};
    }
    if (static_cast<std::size_t>(got) > static_cast<std::size_t>(capacity))
        return {ReceiveStatus::Oversize, 0, 0};
#endif
    if (got == 0)
        return {ReceiveStatus::Empty, 0, 0};
    return {ReceiveStatus::Datagram, static_cast<std::size_t>(got), 0};
}

bool UdpSocket::hasPending() const {
    if (handle == invalidHandle)
        return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(toNative(handle), &readable);
    timeval now{0, 0};
#ifdef _WIN32
    return select(0, &readable, nullptr, nullptr, &now) == 1;
#else
    return select(toNative(handle) + 1, &readable, nullptr, nullptr, &now) == 1;
#endif
}

std::uint16_t UdpSocket::localPort() const {
    if (handle == invalidHandle)
        return 0;
    sockaddr_in local;
    std::memset(&local, 0, sizeof local);
#ifdef _WIN32
    int length = sizeof local;
#else
    socklen_t length = sizeof local;
#endif
    if (getsockname(toNative(handle), reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

}  // namespace Source
