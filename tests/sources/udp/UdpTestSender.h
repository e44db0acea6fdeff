#pragma once

#include <cstddef>
#include <cstdint>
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

// Sleeps long enough for datagrams sent on loopback to be queued at the receiver.
void waitForDelivery();

}  // namespace testsupport
