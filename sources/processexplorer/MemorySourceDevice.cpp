#include "sources/processexplorer/MemorySourceDevice.h"

#include <utility>

#include "sources/processexplorer/ProcessExplorer.h"
#include "sources/processexplorer/ProcessMemory.h"

namespace Source::ProcessMemory {

void writeSourceLine(SourceDeviceLogger* logger, const wchar_t* displayName, const wchar_t* text) {
    logger->getSourceLogStream() << displayName << text;
    logger->endSourceLogLine();
}

void writeSourceLost(SourceDeviceLogger* logger, const wchar_t* displayName) {
    writeSourceLine(logger, displayName, L" lost. Waiting for simulation to (re)start");
}

void releaseEndedTarget(GameDiscovery& discovery, SourceDeviceLogger* logger, const wchar_t* displayName) {
    if (discovery.isFound() && ProcessExplorer::HasTargetExited()) {
        writeSourceLost(logger, displayName);
        ProcessExplorer::DisconnectProcess();
        discovery.forget();
    }
}

MemorySourceDevice::MemorySourceDevice(SourceDeviceLogger* logger, const wchar_t* name)
    : SourceDevice(logger), displayName(name) {}

MemorySourceDevice::~MemorySourceDevice() = default;

bool MemorySourceDevice::init(const Profile::SourceProfile_1&) {
    writeLine(L" Waiting for simulation to start.");
    return true;
}

bool MemorySourceDevice::connect() {
    resetHistory();
    if (gameEnded()) {
        // A game that ended while it settled is lost like one that ends later; a game
        // started again is looked for at once.
        writeLost();
        processHandle.reset();
    }
    if (!processHandle) {
        const DWORD id = findGame();
        if (id == 0) {
            return false;
        }
        core::memory::KernelHandle opened = openForReading(id);
        if (!opened) {
            return false;
        }
        processHandle = std::move(opened);
        discovery.found();
    }
    if (!discovery.settled()) {
        return false;
    }
    if (!confirmGame()) {
        processHandle.reset();
        return false;
    }
    connected = true;
    writeLine(L" found.");
    return true;
}

void MemorySourceDevice::disconnect() {
    processHandle.reset();
    connected = false;
    resetHistory();
}

bool MemorySourceDevice::read(std::uint32_t address, void* buffer, std::size_t size) const {
    return readBlock(processHandle.get(), address, buffer, size);
}

void MemorySourceDevice::writeLine(const wchar_t* text) {
    writeSourceLine(logger, displayName, text);
}

void MemorySourceDevice::writeLost() {
    writeSourceLost(logger, displayName);
}

bool MemorySourceDevice::gameEnded() const {
    return hasExited(processHandle.get());
}

bool MemorySourceDevice::unreadable(bool hadState) {
    if (hadState || gameEnded()) {
        writeLost();
        return false;
    }
    return true;
}

}  // namespace Source::ProcessMemory
