#include "tests/sources/udp/UdpTestSender.h"

#include <chrono>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace testsupport {

UdpTestSender::UdpTestSender() {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
#endif
    handle = static_cast<std::intptr_t>(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
}

UdpTestSender::~UdpTestSender() {
#ifdef _WIN32
    closesocket(static_cast<SOCKET>(handle));
    WSACleanup();
#else
    close(static_cast<int>(handle));
#endif
}

bool UdpTestSender::send(const char* address, std::uint16_t port, const std::uint8_t* data, std::size_t size) {
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, address, &to.sin_addr);
#ifdef _WIN32
    const int sent = sendto(static_cast<SOCKET>(handle), reinterpret_cast<const char*>(data), static_cast<int>(size), 0,
                            reinterpret_cast<const sockaddr*>(&to), sizeof to);
#else
    const ssize_t sent =
        sendto(static_cast<int>(handle), data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
#endif
    return sent >= 0 && static_cast<std::size_t>(sent) == size;
}

bool waitForDelivery(const std::function<bool()>& pending) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!pending()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace testsupport
