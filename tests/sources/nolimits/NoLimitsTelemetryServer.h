#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace nolimitstest {

// A stand-in for NoLimits 2's telemetry server on 127.0.0.1 (a port of the system's
// choosing): it takes one connection and answers each 10-byte request with what the
// responder gives for it (the requests counted from 0); an empty answer sends nothing.
class NoLimitsTelemetryServer {
public:
    using Responder = std::function<std::vector<std::uint8_t>(int request)>;

    explicit NoLimitsTelemetryServer(Responder responder);
    ~NoLimitsTelemetryServer();
    NoLimitsTelemetryServer(const NoLimitsTelemetryServer&) = delete;
    NoLimitsTelemetryServer& operator=(const NoLimitsTelemetryServer&) = delete;

    bool listening() const { return listener != invalid; }
    std::uint16_t port() const { return listenPort; }
    // Requests received so far, and whether each was exactly the telemetry request.
    int requests() const { return requestCount.load(); }
    bool requestsExact() const { return allExact.load(); }
    bool waitForRequests(int count, unsigned long timeoutMs) const;
    // Ends the connection, as a simulator that quits.
    void disconnect();

private:
    static constexpr std::uintptr_t invalid = ~std::uintptr_t{0};

    void serve();

    Responder responder;
    std::uintptr_t listener = invalid;
    std::uint16_t listenPort = 0;
    std::atomic<int> requestCount{0};
    std::atomic<bool> allExact{true};
    std::atomic<bool> stopping{false};
    std::atomic<bool> dropClient{false};
    std::thread thread;
};

// A server that does not answer a connect: a listener with a backlog of one that already
// holds two connections it has not accepted, so that new connects go unanswered (their SYNs
// are dropped) until acceptWaiting empties the queue.
class SilentTelemetryServer {
public:
    SilentTelemetryServer();
    ~SilentTelemetryServer();
    SilentTelemetryServer(const SilentTelemetryServer&) = delete;
    SilentTelemetryServer& operator=(const SilentTelemetryServer&) = delete;

    // The listener is up and its queue is full.
    bool ready() const { return full; }
    std::uint16_t port() const { return listenPort; }
    // Accepts and closes the connections in the queue: a server that answers late.
    void acceptWaiting();

private:
    std::uintptr_t listener;
    std::uintptr_t held[2];
    std::uint16_t listenPort = 0;
    bool full = false;
};

}  // namespace nolimitstest
