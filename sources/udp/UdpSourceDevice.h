#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sources/interface/SourceDevice.h"
#include "sources/udp/UdpListener.h"

namespace Source {

// Base of a network source: one listening socket opened in init, the trivial connect,
// disconnect and isConnected of a source that is never lost, and a getOutput that drains
// the socket and hands the tick to the source's own decoding. A source supplies the
// acceptance test of each datagram, the output of a tick in which something was kept, and
// the reset of its history.
class UdpSourceDevice : public SourceDevice {
public:
    ~UdpSourceDevice() override;

    // Binds to the profile's address and port.
    bool init(const Profile::SourceProfile_1& profile) override;
    // Clears the record history, so that the next datagram starts a new one.
    bool connect() override;
    void disconnect() override {}
    // A UDP source never counts as lost.
    bool isConnected() const override { return true; }
    bool getOutput(SourceOutput& output) override;

    // What init does with the profile's values: address holds the four fields of the
    // dotted form, most significant first.
    bool openSocket(const std::uint8_t address[4], std::uint16_t port);
    std::uint16_t localPort() const { return listener.localPort(); }
    bool hasPendingDatagram() const { return listener.hasPending(); }

protected:
    UdpSourceDevice(SourceDeviceLogger* logger, std::size_t receiveBufferSize, std::wstring messagePrefix,
                    SocketErrorText errorText);

    // Each datagram of the drain in arrival order; returns whether the source kept it.
    virtual bool acceptDatagram(const std::uint8_t* data, std::size_t size) = 0;
    // The output of a tick in which at least one datagram was kept.
    virtual void computeOutput(SourceOutput& output) = 0;
    // A tick in which nothing was kept: no new data, unless the source does more. Either way
    // the output has been begun without a hold.
    virtual void computeWithoutDatagram(SourceOutput& output) { output.valid = false; }
    virtual void resetHistory() = 0;

    UdpListener listener;
};

}  // namespace Source
