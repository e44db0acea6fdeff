#include "sources/sharedmemory/SharedMemoryReader.h"

#include <windows.h>

#include <utility>

#include "core/memory/NamedMutex.h"
#include "sources/sharedmemory/HeldMutex.h"

namespace Source {

namespace {

void writeMessage(SourceDeviceLogger* logger, const wchar_t* text) {
    logger->getSourceLogStream() << text;
    logger->endSourceLogLine();
}

}  // namespace

SharedMemoryReaderBase::SharedMemoryReaderBase(const Plugin::Publication& publication, std::size_t recordSize)
    : publication(publication), recordSize(recordSize) {}

void SharedMemoryReaderBase::writeWaiting(SourceDeviceLogger* logger) {
    writeMessage(logger, L" Waiting for simulation to start.");
}

void SharedMemoryReaderBase::writeFound(SourceDeviceLogger* logger) {
    writeMessage(logger, L" Simulation found. Listening.");
}

void SharedMemoryReaderBase::writeLost(SourceDeviceLogger* logger) {
    writeMessage(logger, L" Simulation lost. Waiting for simulation to (re)start.");
}

bool SharedMemoryReaderBase::connect(SourceDeviceLogger* logger) {
    core::memory::KernelHandle newMutex = core::memory::openNamedMutex(publication.mutexName);
    if (!newMutex) {
        return false;
    }
    GameMapping newMapping;
    // A view smaller than the record is another program's object of the same name, or a
    // publisher of another version: nothing to read from.
    if (!newMapping.open(publication.mappingName) || newMapping.size() < recordSize) {
        return false;
    }
    mutex = std::move(newMutex);
    mapping = std::move(newMapping);
    writeFound(logger);
    connected = true;
    return true;
}

bool SharedMemoryReaderBase::isAlive(SourceDeviceLogger* logger) {
    lastWait = mutex ? HeldMutex::zeroWait(mutex.get()) : WAIT_FAILED;
    if (lastWait == WAIT_TIMEOUT) {
        return true;
    }
    writeLost(logger);
    connected = false;
    return false;
}

void SharedMemoryReaderBase::disconnect() {
    mapping.close();
    mutex.reset();
    connected = false;
}

}  // namespace Source
