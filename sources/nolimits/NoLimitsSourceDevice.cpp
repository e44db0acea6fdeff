#include "sources/nolimits/NoLimitsSourceDevice.h"

#include "engine/profile/SourceProfile_1.h"
#include "sources/factory/SourceIds.h"
#include "sources/interface/HoldRequest.h"
#include "sources/nolimits/NoLimits1Blocks.h"
#include "sources/nolimits/NoLimitsRequestCounter.h"
#include "sources/processexplorer/MemorySourceDevice.h"
#include "sources/processexplorer/ProcessExplorer.h"

namespace Source::NoLimits {

namespace PE = Source::ProcessExplorer;

namespace {

constexpr std::uint32_t requiredVersionMS = 0x00010008;
constexpr std::uint32_t requiredVersionLS = 2;

const wchar_t* displayName() {
    return sourceDisplayNames[static_cast<int>(SourceId::NoLimits)];
}

}  // namespace

NoLimitsSourceDevice::NoLimitsSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger), otherHelpers(logger, displayName(), L"MorvaExplorer64") {}

NoLimitsSourceDevice::~NoLimitsSourceDevice() {
    if (discovery.isFound()) {
        PE::DisconnectProcess();
    }
    connection.close();
    PE::KillMorvaExplorer64IfExists();
}

bool NoLimitsSourceDevice::init(const Profile::SourceProfile_1& profile) {
    for (int i = 0; i < 4; ++i) {
        address[i] = profile.address[i];
    }
    port = profile.port;
    writeLine(L" Waiting for simulation to start.");
    return true;
}

bool NoLimitsSourceDevice::connect() {
    motion.reset();
    // A connect started on an earlier pass is only checked, without waiting.
    if (connection.isConnecting()) {
        return connectionOpened(connection.poll());
    }
    ProcessMemory::releaseEndedTarget(discovery, logger, displayName());
    if (!discovery.isFound()) {
        PE::ProcessInfo info;
        if (!PE::ConnectProcess(NoLimits1Blocks::executableName, info)) {
            otherHelpers.tell(info.otherHelpers);
            if (!PE::IsProcessRunning(L"nolimits2app.exe") && !PE::IsProcessRunning(L"nolimits2stm.exe")) {
                return false;
            }
            writeLine(L" found.");
            currentMode = Mode::NoLimits2;
            return connectionOpened(connection.open(address, port));
        }
        if (info.is64 || info.fileVersionMS != requiredVersionMS || info.fileVersionLS != requiredVersionLS) {
            writeLine(L" Error: Unsupported version of NoLimits found. Supported version 1.8.0.2, 2.2.0.0 and more");
            // Nothing stays held for a game that is not read.
            PE::DisconnectProcess();
            return false;
        }
        currentMode = Mode::NoLimits1;
        discovery.found();
    }
    if (!discovery.settled()) {
        return false;
    }
    connected = true;
    writeLine(L" found.");
    return true;
}

bool NoLimitsSourceDevice::connectionOpened(NoLimitsTelemetryConnection::OpenResult result) {
    const wchar_t* name = displayName();
    switch (result) {
        case NoLimitsTelemetryConnection::OpenResult::Connected:
            writeLine(L" Socket initialized. Waiting for data.");
            connected = true;
            return true;
        case NoLimitsTelemetryConnection::OpenResult::Connecting:
            return false;
        case NoLimitsTelemetryConnection::OpenResult::WinsockFailed:
            writeLine(L" Socket initialization failed. Winsock initialization error.");
            return false;
        case NoLimitsTelemetryConnection::OpenResult::SocketFailed:
            writeLine(L" Socket initialization failed. Socket error.");
            return false;
        case NoLimitsTelemetryConnection::OpenResult::Refused:
            // The PC answered, but nothing listens: the simulator runs without its server.
            logger->getSourceLogStream() << name << L" Socket initialization failed. " << name
                                         << L" Please check you are using the --telemetry command line option. ";
            logger->endSourceLogLine();
            return false;
        case NoLimitsTelemetryConnection::OpenResult::NoAnswer:
            logger->getSourceLogStream() << name << L" Socket initialization failed. No answer from "
                                         << unsigned{address[0]} << L'.' << unsigned{address[1]} << L'.'
                                         << unsigned{address[2]} << L'.' << unsigned{address[3]} << L':' << port
                                         << L" within "
                                         << NoLimitsTelemetryConnection::connectDeadlineSeconds
                                         << L" s. Please check the address and port of the source profile.";
            logger->endSourceLogLine();
            return false;
    }
    return false;
}

void NoLimitsSourceDevice::disconnect() {
    PE::DisconnectProcess();
    connection.close();
    currentMode = Mode::None;
    discovery.forget();
    connected = false;
}

bool NoLimitsSourceDevice::readSample(NoLimitsSample& sample, bool& newData) {
    newData = false;
    if (currentMode == Mode::NoLimits1) {
        NoLimits1Blocks blocks{};
        const bool read =
            PE::ReadMultipleLevelMemory(&blocks.speed, sizeof blocks.speed, 0, NoLimits1Blocks::executableName,
                                        NoLimits1Blocks::speedOffset, 0, 0, 0) &&
            PE::ReadMultipleLevelMemory(blocks.gForce, sizeof blocks.gForce, 0, L"", NoLimits1Blocks::gForceOffset, 0,
                                        0, 0) &&
            PE::ReadMultipleLevelMemory(blocks.pose, sizeof blocks.pose, 0, L"", NoLimits1Blocks::poseOffset, 0, 0, 0);
        sample = blocks.toSample();
        newData = true;
        return read;
    }
    const std::size_t size = connection.receive(received, sizeof received);
    newData = NoLimitsTelemetryMessage::decodeReply(received, size, sample);
    if (NoLimitsRequestCounter::requestDue(newData)) {
        return connection.sendRequest();
    }
    return true;
}

bool NoLimitsSourceDevice::getOutput(SourceOutput& output) {
    beginOutput(output);
    NoLimitsSample sample;
    bool newData = false;
    if (!readSample(sample, newData)) {
        ProcessMemory::writeSourceLost(logger, displayName());
        return false;
    }
    if (!newData) {
        return true;
    }
    motion.update(sample, currentMode == Mode::NoLimits1 ? NoLimitsVersion::NoLimits1 : NoLimitsVersion::NoLimits2,
                  output);
    return true;
}

void NoLimitsSourceDevice::writeLine(const wchar_t* text) {
    ProcessMemory::writeSourceLine(logger, displayName(), text);
}

}  // namespace Source::NoLimits
