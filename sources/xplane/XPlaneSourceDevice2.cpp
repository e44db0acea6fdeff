#include "sources/xplane/XPlaneSourceDevice2.h"

#include "core/filter/PerformanceCounter.h"
#include "engine/profile/SourceProfile_1.h"
#include "sources/factory/SourceIds.h"

namespace Source::XPlane {

XPlaneSourceDevice2::XPlaneSourceDevice2(SourceDeviceLogger* logger)
    : SourceDevice(logger),
      listener(receiveBufferSize, sourceDisplayNames[static_cast<int>(SourceId::XPlane)], SocketErrorText::Plain),
      decoder(getHandlingLever(SourceId::XPlane)) {}

bool XPlaneSourceDevice2::init(const Profile::SourceProfile_1& profile) {
    return listener.open(logger, profile.address, profile.port);
}

bool XPlaneSourceDevice2::connect() {
    decoder.reset();
    connected = true;
    return true;
}

void XPlaneSourceDevice2::disconnect() {
    connected = false;
}

bool XPlaneSourceDevice2::getOutput(SourceOutput& output) {
    const double now = core::filter::PerformanceCounter::seconds();
    const UdpListener::DrainResult drained = listener.drain(logger, [&](const std::uint8_t* data, std::size_t length) {
        decoder.receive(data, length, now);
        return length <= XPlaneTelemetryDecoder::recordSize;
    });
    if (drained == UdpListener::DrainResult::SocketError) {
        return false;
    }
    decoder.produce(output, now);
    return true;
}

}  // namespace Source::XPlane
