#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

// Sends UDP datagrams from an unbound socket to an address on this machine.
class UdpTestSender {
public:
    UdpTestSender();
    ~UdpTestSender();
    UdpTestSender(const UdpTestSender&) = delete;
    UdpTestSender& operator=(const UdpTestSender&) = delete;

    // address is dotted text such as "127.0.0.1"; true when the whole datagram went out.
    bool send(const char* address, std::uint16_t port, const std::uint8_t* data, std::size_t size);
    bool send(const char* address, std::uint16_t port, const std::vector<std::uint8_t>& data) {
        return send(address, port, data.data(), data.size());
    }

private:
    std::intptr_t handle;
};

// Waits until the receiver has a datagram waiting (pending(), for instance a listener's
// hasPending), or two seconds have passed; false then. Loopback keeps the order of what
// one sender sent, so the first datagram's arrival follows the others'.
bool waitForDelivery(const std::function<bool()>& pending);

}  // namespace testsupport
