#pragma once

#include "sources/interface/SourceDevice.h"
#include "sources/udp/UdpListener.h"
#include "sources/xplane/XPlaneTelemetryDecoder.h"

namespace Source::XPlane {

// The source of X-Plane (source id 20): the plug-in's 132-byte telemetry datagrams on the
// profile's address and port, turned into one output per tick.
class XPlaneSourceDevice2 : public SourceDevice {
public:
    static constexpr std::size_t receiveBufferSize = 2048;

    explicit XPlaneSourceDevice2(SourceDeviceLogger* logger);

    // Opens and binds the listening socket; it stays open until destruction.
    bool init(const Profile::SourceProfile_1& profile) override;
    // Starts a new history: the next good record only primes the source.
    bool connect() override;
    void disconnect() override;
    bool isConnected() const override { return connected; }
    bool getOutput(SourceOutput& output) override;
    bool hasPendingDatagram() const { return listener.hasPending(); }

private:
    UdpListener listener;
    bool connected = false;
    XPlaneTelemetryDecoder decoder;
};

}  // namespace Source::XPlane
