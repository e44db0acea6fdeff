#include "sources/sharedmemory/SharedMemoryReader.h"

#include <utility>

namespace Source {

namespace {

void writeMessage(SourceDeviceLogger* logger, const wchar_t* text) {
    logger->getSourceLogStream() << text;
    logger->endSourceLogLine();
}

}  // namespace

SharedMemoryReader::SharedMemoryReader(const wchar_t* mappingName, const wchar_t* mutexName)
    : mappingName(mappingName), mutexName(mutexName) {}

SharedMemoryReader::SharedMemoryReader(const Plugin::Publication& publication)
    : SharedMemoryReader(publication.mappingName, publication.mutexName) {}

SharedMemoryReader::~SharedMemoryReader() {
    disconnect();
}

void SharedMemoryReader::writeWaiting(SourceDeviceLogger* logger) {
    writeMessage(logger, L" Waiting for simulation to start.");
}

bool SharedMemoryReader::connect(SourceDeviceLogger* logger) {
    core::memory::KernelHandle newMutex(OpenMutexW(SYNCHRONIZE, FALSE, mutexName));
    if (!newMutex) {
        return false;
    }
    core::memory::KernelHandle newMapping(OpenFileMappingW(FILE_MAP_READ, FALSE, mappingName));
    if (!newMapping) {
        return false;
    }
    core::memory::MappedView newView(MapViewOfFile(newMapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (!newView) {
        return false;
    }
    mutex = std::move(newMutex);
    mapping = std::move(newMapping);
    recordView = std::move(newView);
    writeMessage(logger, L" Simulation found. Listening.");
    connected = true;
    return true;
}

bool SharedMemoryReader::isAlive(SourceDeviceLogger* logger) {
    if (mutex && WaitForSingleObject(mutex.get(), 0) == WAIT_TIMEOUT) {
        return true;
    }
    // A wait that gave this thread the mutex is not released: closing the handle in
    // disconnect is enough once the publisher has closed its own.
    writeMessage(logger, L" Simulation lost. Waiting for simulation to (re)start.");
    connected = false;
    return false;
}

void SharedMemoryReader::disconnect() {
    recordView.reset();
    mapping.reset();
    mutex.reset();
    connected = false;
}

}  // namespace Source
