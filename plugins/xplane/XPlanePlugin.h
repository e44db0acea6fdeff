#pragma once

#include <winsock2.h>

#include <cstdint>

#include "core/records/XPlaneTelemetry.h"
#include "plugins/publisher/TelemetryPublisher.h"
#include "plugins/xplane/XPlaneHostApi.h"

namespace Plugin::XPlane {

// Everything the plug-in keeps between the simulator's calls. One object lives for the
// life of the library; the exported entry points forward to it. All calls come on the
// simulator's thread.
class XPlanePlugin {
public:
    XPlanePlugin();
    ~XPlanePlugin();
    XPlanePlugin(const XPlanePlugin&) = delete;
    XPlanePlugin& operator=(const XPlanePlugin&) = delete;

    static XPlanePlugin& instance();

    // The entry points; start returns whether the plug-in started.
    bool start(char* name, char* signature, char* description);
    void stop();
    void enable();
    void disable();

    // The simulator's flight-loop callback.
    static float flightLoopCallback(float elapsedSinceLastCall, float elapsedSinceLastFlightLoop, int counter,
                                    void* reference);

    // Reads "Resources\plugins\MorvaXPlanePlugin64.cfg" below the host's folder and, when
    // the whole file is good, takes the target address and port from it.
    bool readConfigFile();

private:
    void onFlightLoop(float elapsed);
    // The record of this frame from the simulator's datarefs.
    XPlaneTelemetry readRecord(float elapsed);
    void send(const XPlaneTelemetry& record);
    // Starts Winsock and opens the non-blocking UDP socket; what it opened stays open on
    // failure, for closeNetwork.
    bool openNetwork();
    void closeNetwork();

    TelemetryPublisher<XPlaneTelemetry> publisher;
    bool winsockStarted = false;
    SOCKET socketHandle = INVALID_SOCKET;
    sockaddr_in target{};
    int lastSendError = 0;
    std::int32_t callbackCounter = 0;

    DataHandle paused = nullptr;
    DataHandle trueTheta = nullptr;
    DataHandle truePhi = nullptr;
    DataHandle truePsi = nullptr;
    DataHandle localAx = nullptr;
    DataHandle localAy = nullptr;
    DataHandle localAz = nullptr;
    DataHandle pDot = nullptr;
    DataHandle qDot = nullptr;
    DataHandle rDot = nullptr;
    DataHandle numEngines = nullptr;
    DataHandle engineThrottle = nullptr;
    DataHandle engineN1 = nullptr;
    DataHandle totalMass = nullptr;
    DataHandle onGround = nullptr;
    DataHandle trueAirspeed = nullptr;
    DataHandle groundSpeed = nullptr;
    DataHandle windSpeed = nullptr;
};

}  // namespace Plugin::XPlane
