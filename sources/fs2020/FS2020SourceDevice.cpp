#include "sources/fs2020/FS2020SourceDevice.h"

#include "core/log/Log.h"
#include "core/util/FileSystem.h"
#include "sources/factory/SourceIds.h"
#include "sources/processexplorer/HelperProcess.h"

namespace Source::FS2020 {

namespace {

constexpr const wchar_t* libraryName = L"SimConnect.dll";

HelperProcess& bridgeProcess() {
    static const HelperProcess::Texts texts{
        "Source::FS2020::FS2020SourceDevice::connect", "impossible to start MorvaFS2020Bridge64 ",
        "Source::FS2020::FS2020SourceDevice::killFS2020BridgeIfExists", "Error opening MorvaFS2020Bridge64 process",
        "MorvaFS2020Bridge64 did not end"};
    static HelperProcess process(L"MorvaFS2020Bridge64.exe", L"", texts);
    return process;
}

const wchar_t* displayName() {
    return sourceDisplayNames[static_cast<int>(SourceId::FS2020)];
}

// The bridge loads the library from its own folder only.
std::wstring bridgeFolder() {
    std::wstring folder = bridgeProcess().executablePath();
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder;
}

}  // namespace

FS2020SourceDevice::FS2020SourceDevice(SourceDeviceLogger* sink)
    : SourceDevice(sink),
      otherBridges(sink, displayName(), L"MorvaFS2020Bridge64"),
      motion({false, -1.0f, "Source::FS2020::FS2020SourceDevice::getOutput"}, getHandlingLever(SourceId::FS2020),
             std::make_unique<FSX::LeastSquaresRotationDifferentiator>()) {}

FS2020SourceDevice::~FS2020SourceDevice() {
    client.close();
    killFS2020BridgeIfExists();
}

void FS2020SourceDevice::setBridgeExecutablePath(const std::wstring& path) {
    bridgeProcess().setExecutablePath(path);
}

std::wstring FS2020SourceDevice::getBridgeExecutablePath() {
    return bridgeProcess().executablePath();
}

void FS2020SourceDevice::message(const wchar_t* suffix) {
    logger->getSourceLogStream() << displayName() << suffix;
    logger->endSourceLogLine();
}

bool FS2020SourceDevice::init(const Profile::SourceProfile_1&) {
    return true;
}

bool FS2020SourceDevice::fail() {
    client.close();
    return false;
}

bool FS2020SourceDevice::simConnectBesideBridge() {
    const std::wstring folder = bridgeFolder();
    if (core::util::isExistingFile(folder + libraryName)) {
        return true;
    }
    // Without it the bridge could only ever say that the simulator is not there.
    if (!simConnectMissingTold) {
        simConnectMissingTold = true;
        const std::wstring line =
            L" SimConnect DLL not found. Copy SimConnect.dll of the Flight Simulator 2020 SDK into " + folder;
        message(line.c_str());
    }
    return false;
}

bool FS2020SourceDevice::connect() {
    if (!client.isOpen()) {
        killFS2020BridgeIfExists();
        client.close();
        if (!simConnectBesideBridge()) {
            return fail();
        }
        if (!bridgeProcess().start()) {
            otherBridges.tell(bridgeProcess().otherCopies());
            return fail();
        }
        if (!client.open()) {
            MORVA_LOG_WARNING("Source::FS2020::FS2020SourceDevice::connect",
                              "impossible to connect to MorvaFS2020Bridge64");
            return fail();
        }
    }
    const FS2020BridgeClient::Result connected = client.connectFS2020();
    if (!connected.exchanged) {
        // The bridge runs on and is ended by the next start.
        return fail();
    }
    if (connected.flag) {
        message(L" found!");
    }
    return true;
}

void FS2020SourceDevice::disconnect() {
    if (!client.disconnectFS2020()) {
        client.close();
    }
}

void FS2020SourceDevice::killFS2020BridgeIfExists() {
    bridgeProcess().endRunning();
}

bool FS2020SourceDevice::lost() {
    message(L" Simulation lost. Waiting for simulation to (re)start.");
    return false;
}

bool FS2020SourceDevice::getOutput(SourceOutput& output) {
    FS2020TelemetryReply reply;
    const FS2020BridgeClient::Result read = client.readFSTelemetry(reply);
    if (!read.exchanged) {
        client.close();
        return lost();
    }
    if (!read.flag) {
        client.disconnectFS2020();
        return lost();
    }
    running = reply.running != 0;
    paused = reply.paused != 0;
    quit = reply.quit != 0;
    newData = reply.newData != 0;
    telemetry = reply.telemetry;
    if (quit) {
        return lost();
    }
    if (!running || paused) {
        motion.pause(output);
        return true;
    }
    motion.produce(telemetry, newData, output);
    newData = false;
    return true;
}

}  // namespace Source::FS2020
