#include "plugins/xplane/XPlanePlugin.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/log/Log.h"
#include "core/records/Publications.h"
#include "core/records/TearFree.h"
#include "core/util/XMLHelpers.h"

namespace Plugin::XPlane {

namespace {

constexpr float degreesToRadians = 0.01745328f;
constexpr float knotsToMetresPerSecond = 0.514444f;

void setDefaultTarget(sockaddr_in& target) {
    std::memset(&target, 0, sizeof target);
    target.sin_family = AF_INET;
    target.sin_port = htons(10001);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
}

}  // namespace

XPlanePlugin::XPlanePlugin() : publisher(Publications::XPlane) {
    setDefaultTarget(target);
}

XPlanePlugin::~XPlanePlugin() {
    closeNetwork();
}

XPlanePlugin& XPlanePlugin::instance() {
    static XPlanePlugin plugin;
    return plugin;
}

bool XPlanePlugin::start(char* name, char* signature, char* description) {
    TelemetryPublisher<XPlaneTelemetry>::openLog();
    std::strcpy(name, "Morva");
    std::strcpy(signature, "com.peltosystems.morva.xplane");
    std::strcpy(description, "Sends information to Pelto Systems Morva.");

    if (!publisher.createMapping("XPluginStart")) {
        return false;
    }
    setDefaultTarget(target);
    readConfigFile();
    lastSendError = 0;
    // A failed start leaves nothing behind: no socket, no Winsock, no mapping, no mutex.
    if (!openNetwork() || !publisher.createMutex("XPluginStart")) {
        stop();
        return false;
    }

    paused = XPLMFindDataRef("sim/time/paused");
    trueTheta = XPLMFindDataRef("sim/flightmodel/position/true_theta");
    truePhi = XPLMFindDataRef("sim/flightmodel/position/true_phi");
    truePsi = XPLMFindDataRef("sim/flightmodel/position/true_psi");
    localAx = XPLMFindDataRef("sim/flightmodel/position/local_ax");
    localAy = XPLMFindDataRef("sim/flightmodel/position/local_ay");
    localAz = XPLMFindDataRef("sim/flightmodel/position/local_az");
    pDot = XPLMFindDataRef("sim/flightmodel/position/P_dot");
    qDot = XPLMFindDataRef("sim/flightmodel/position/Q_dot");
    rDot = XPLMFindDataRef("sim/flightmodel/position/R_dot");
    numEngines = XPLMFindDataRef("sim/aircraft/engine/acf_num_engines");
    engineThrottle = XPLMFindDataRef("sim/flightmodel/engine/ENGN_thro");
    engineN1 = XPLMFindDataRef("sim/flightmodel/engine/ENGN_N1_");
    totalMass = XPLMFindDataRef("sim/flightmodel/weight/m_total");
    onGround = XPLMFindDataRef("sim/flightmodel/failures/onground_any");
    trueAirspeed = XPLMFindDataRef("sim/flightmodel/position/true_airspeed");
    groundSpeed = XPLMFindDataRef("sim/flightmodel/position/groundspeed");
    windSpeed = XPLMFindDataRef("sim/cockpit2/gauges/indicators/wind_speed_kts");
    return true;
}

void XPlanePlugin::stop() {
    closeNetwork();
    publisher.stop();
}

void XPlanePlugin::enable() {
    XPLMRegisterFlightLoopCallback(&XPlanePlugin::flightLoopCallback, -1.0f, nullptr);
}

void XPlanePlugin::disable() {
    XPLMUnregisterFlightLoopCallback(&XPlanePlugin::flightLoopCallback, nullptr);
}

float XPlanePlugin::flightLoopCallback(float elapsedSinceLastCall, float, int, void*) {
    try {
        instance().onFlightLoop(elapsedSinceLastCall);
    } catch (...) {
        // Nothing may reach the simulator.
    }
    return -1.0f;
}

void XPlanePlugin::onFlightLoop(float elapsed) {
    // A NaN compares unequal to 0 and is written like any other value.
    if (elapsed == 0.0f || !publisher.isActive()) {
        return;
    }
    const XPlaneTelemetry record = readRecord(elapsed);
    publisher.publish(record);
    send(record);
}

XPlaneTelemetry XPlanePlugin::readRecord(float elapsed) {
    XPlaneTelemetry record{};
    callbackCounter = core::records::nextPublishedCounter(callbackCounter);
    record.counter = callbackCounter;
    record.elapsed = elapsed;
    record.paused = XPLMGetDatai(paused) == 1 ? 1 : 0;
    record.truePsi = XPLMGetDataf(truePsi) * degreesToRadians;
    record.trueTheta = XPLMGetDataf(trueTheta) * degreesToRadians;
    record.truePhi = XPLMGetDataf(truePhi) * degreesToRadians;
    record.localAx = XPLMGetDataf(localAx);
    record.localAy = XPLMGetDataf(localAy);
    record.localAz = XPLMGetDataf(localAz);
    record.pDot = XPLMGetDataf(pDot) * degreesToRadians;
    record.qDot = XPLMGetDataf(qDot) * degreesToRadians;
    record.rDot = XPLMGetDataf(rDot) * degreesToRadians;
    record.numEngines = XPLMGetDatai(numEngines);
    XPLMGetDatavf(engineThrottle, record.engineThrottle, 0, 8);
    XPLMGetDatavf(engineN1, record.engineN1, 0, 8);
    record.totalMass = XPLMGetDataf(totalMass);
    record.onGround = XPLMGetDatai(onGround) == 1 ? 1 : 0;
    record.trueAirspeed = XPLMGetDataf(trueAirspeed);
    record.groundSpeed = XPLMGetDataf(groundSpeed);
    record.windSpeed = XPLMGetDataf(windSpeed) * knotsToMetresPerSecond;
    return record;
}

void XPlanePlugin::send(const XPlaneTelemetry& record) {
    const int sent = sendto(socketHandle, reinterpret_cast<const char*>(&record), static_cast<int>(sizeof record), 0,
                            reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (sent != SOCKET_ERROR) {
        lastSendError = 0;
        return;
    }
    // Logged once per run of failures and again when the error changes, so that a lasting
    // failure does not write a line on every frame of the simulator.
    const int error = WSAGetLastError();
    if (error != lastSendError) {
        MORVA_LOG_WARNING("flightLoopCallback", "Error: UDP sending " << error);
        lastSendError = error;
    }
}

bool XPlanePlugin::openNetwork() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        MORVA_LOG_WARNING("XPluginStart", "Error: Unable to initialize network");
        return false;
    }
    winsockStarted = true;
    socketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    if (socketHandle == INVALID_SOCKET) {
        MORVA_LOG_WARNING("XPluginStart", "Error: Unable to create socket");
        return false;
    }
    u_long nonBlocking = 1;
    if (ioctlsocket(socketHandle, FIONBIO, &nonBlocking) != 0) {
        MORVA_LOG_WARNING("XPluginStart", "Error: Unable to set non blocking socket");
        return false;
    }
    return true;
}

void XPlanePlugin::closeNetwork() {
    if (socketHandle != INVALID_SOCKET) {
        closesocket(socketHandle);
        socketHandle = INVALID_SOCKET;
    }
    if (winsockStarted) {
        WSACleanup();
        winsockStarted = false;
    }
}

bool XPlanePlugin::readConfigFile() {
    core::util::XMLDocument document;
    core::util::XMLTextBuffer buffer;
    if (!core::util::readXMLDocFromFile(document, L"Resources\\plugins\\MorvaXPlanePlugin64.cfg", buffer)) {
        MORVA_LOG_WARNING("readConfigFile", "Error reading XML file: MorvaXPlanePlugin64.cfg");
        return false;
    }
    const core::util::XMLNode* root = document.first_node("Pelto_Systems_Config_File");
    const auto* type = root == nullptr ? nullptr : root->first_attribute("type");
    const auto* version = root == nullptr ? nullptr : root->first_attribute("version");
    if (type == nullptr || version == nullptr || std::strtol(version->value(), nullptr, 10) < 1) {
        MORVA_LOG_WARNING("readConfigFile", "File info missing: MorvaXPlanePlugin64.cfg");
        return false;
    }
    if (std::strcmp(type->value(), "XPlane Plugin 64 bits Config") != 0) {
        MORVA_LOG_WARNING("readConfigFile",
                          "Wrong file Type: " << type->value() << " found in: MorvaXPlanePlugin64.cfg");
        return false;
    }
    int address[4] = {};
    int port = 0;
    // Every field is read, so that each bad one is reported.
    bool good = core::util::readIntElementNode(root, "address_1", address[0], 0, 255);
    good = core::util::readIntElementNode(root, "address_2", address[1], 0, 255) && good;
    good = core::util::readIntElementNode(root, "address_3", address[2], 0, 255) && good;
    good = core::util::readIntElementNode(root, "address_4", address[3], 0, 255) && good;
    good = core::util::readIntElementNode(root, "port", port, 0, 65535) && good;
    if (!good) {
        MORVA_LOG_WARNING("readConfigFile", "Error parsing file: MorvaXPlanePlugin64.cfg");
        return false;
    }
    const std::uint32_t host = static_cast<std::uint32_t>(address[0]) << 24 |
                               static_cast<std::uint32_t>(address[1]) << 16 |
                               static_cast<std::uint32_t>(address[2]) << 8 | static_cast<std::uint32_t>(address[3]);
    target.sin_addr.s_addr = htonl(host);
    target.sin_port = htons(static_cast<u_short>(port));
    return true;
}

}  // namespace Plugin::XPlane
