#include "sources/sharedmemory/SharedMemoryReader.h"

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
    mutex = OpenMutexW(SYNCHRONIZE, FALSE, mutexName);
    if (mutex == nullptr) {
        return false;
    }
    mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, mappingName);
    if (mapping == nullptr) {
        CloseHandle(mutex);
        mutex = nullptr;
        return false;
    }
    viewAddress = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (viewAddress == nullptr) {
        CloseHandle(mapping);
        mapping = nullptr;
        CloseHandle(mutex);
        mutex = nullptr;
        return false;
    }
    writeMessage(logger, L" Simulation found. Listening.");
    connected = true;
    return true;
}

bool SharedMemoryReader::isAlive(SourceDeviceLogger* logger) {
    if (mutex != nullptr && WaitForSingleObject(mutex, 0) == WAIT_TIMEOUT) {
        return true;
    }
    // A wait that gave this thread the mutex is not released: closing the handle in
    // disconnect is enough once the publisher has closed its own.
    writeMessage(logger, L" Simulation lost. Waiting for simulation to (re)start.");
    connected = false;
    return false;
}

void SharedMemoryReader::disconnect() {
    if (viewAddress != nullptr) {
        UnmapViewOfFile(viewAddress);
        viewAddress = nullptr;
    }
    if (mapping != nullptr) {
        CloseHandle(mapping);
        mapping = nullptr;
    }
    if (mutex != nullptr) {
        CloseHandle(mutex);
        mutex = nullptr;
    }
    connected = false;
}

}  // namespace Source
