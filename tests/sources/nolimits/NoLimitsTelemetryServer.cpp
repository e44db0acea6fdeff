#include "tests/sources/nolimits/NoLimitsTelemetryServer.h"

#include <winsock2.h>

#include <windows.h>

#include <algorithm>
#include <array>

namespace nolimitstest {

namespace {

const std::array<std::uint8_t, 10> telemetryRequest = {'N', 0, 5, 0, 0, 0, 0, 0, 0, 'L'};

// A TCP socket listening on 127.0.0.1 at a port of the system's choosing.
SOCKET listenOnLoopback(int backlog, std::uint16_t& port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        return s;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, backlog) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    port = ntohs(address.sin_port);
    return s;
}

// True when s becomes readable within ms.
bool readable(SOCKET s, long ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{};
    wait.tv_sec = ms / 1000;
    wait.tv_usec = (ms % 1000) * 1000;
    return select(0, &set, nullptr, nullptr, &wait) > 0;
}

void startWinsock() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

}  // namespace

NoLimitsTelemetryServer::NoLimitsTelemetryServer(Responder respond) : responder(std::move(respond)) {
    startWinsock();
    const SOCKET s = listenOnLoopback(1, listenPort);
    if (s != INVALID_SOCKET) {
        listener = static_cast<std::uintptr_t>(s);
        thread = std::thread([this] { serve(); });
    }
}

NoLimitsTelemetryServer::~NoLimitsTelemetryServer() {
    stopping = true;
    if (thread.joinable()) {
        thread.join();
    }
    if (listening()) {
        closesocket(static_cast<SOCKET>(listener));
    }
    WSACleanup();
}

bool NoLimitsTelemetryServer::waitForRequests(int count, unsigned long timeoutMs) const {
    const DWORD start = GetTickCount();
    while (requestCount.load() < count) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(2);
    }
    return true;
}

void NoLimitsTelemetryServer::disconnect() {
    dropClient = true;
}

void NoLimitsTelemetryServer::serve() {
    const SOCKET listening = static_cast<SOCKET>(listener);
    SOCKET connection = INVALID_SOCKET;
    std::vector<std::uint8_t> pending;
    while (!stopping) {
        if (connection == INVALID_SOCKET) {
            if (readable(listening, 20)) {
                connection = accept(listening, nullptr, nullptr);
            }
            continue;
        }
        if (dropClient.exchange(false)) {
            closesocket(connection);
            connection = INVALID_SOCKET;
            continue;
        }
        if (!readable(connection, 20)) {
            continue;
        }
        std::uint8_t buffer[256];
        const int received = recv(connection, reinterpret_cast<char*>(buffer), sizeof buffer, 0);
        if (received <= 0) {
            closesocket(connection);
            connection = INVALID_SOCKET;
            continue;
        }
        pending.insert(pending.end(), buffer, buffer + received);
        while (pending.size() >= telemetryRequest.size()) {
            if (!std::equal(telemetryRequest.begin(), telemetryRequest.end(), pending.begin())) {
                allExact = false;
            }
            pending.erase(pending.begin(), pending.begin() + telemetryRequest.size());
            const std::vector<std::uint8_t> answer = responder(requestCount.load());
            ++requestCount;
            if (!answer.empty()) {
                send(connection, reinterpret_cast<const char*>(answer.data()), static_cast<int>(answer.size()), 0);
            }
        }
    }
    if (connection != INVALID_SOCKET) {
        closesocket(connection);
    }
}

SilentTelemetryServer::SilentTelemetryServer()
    : listener(~std::uintptr_t{0}), held{~std::uintptr_t{0}, ~std::uintptr_t{0}} {
    startWinsock();
    const SOCKET s = listenOnLoopback(1, listenPort);
    if (s == INVALID_SOCKET) {
        return;
    }
    listener = static_cast<std::uintptr_t>(s);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(listenPort);
    full = true;
    for (std::uintptr_t& h : held) {
        const SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        h = static_cast<std::uintptr_t>(c);
        full = full && c != INVALID_SOCKET &&
               ::connect(c, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
}

void SilentTelemetryServer::acceptWaiting() {
    const SOCKET s = static_cast<SOCKET>(listener);
    while (readable(s, 0)) {
        const SOCKET c = accept(s, nullptr, nullptr);
        if (c == INVALID_SOCKET) {
            return;
        }
        closesocket(c);
    }
}

SilentTelemetryServer::~SilentTelemetryServer() {
    for (std::uintptr_t h : held) {
        if (h != ~std::uintptr_t{0}) {
            closesocket(static_cast<SOCKET>(h));
        }
    }
    if (listener != ~std::uintptr_t{0}) {
        closesocket(static_cast<SOCKET>(listener));
    }
    WSACleanup();
}

}  // namespace nolimitstest
