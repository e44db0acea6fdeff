#pragma once

#include <cstddef>

#include "core/memory/KernelHandle.h"
#include "core/records/Publication.h"
#include "core/records/TearFree.h"
#include "sources/interface/SourceDeviceLogger.h"
#include "sources/sharedmemory/GameMapping.h"

namespace Source {

// What every reader of a published record does, for a record of the given size;
// SharedMemoryReader gives it the record's type.
class SharedMemoryReaderBase {
public:
    SharedMemoryReaderBase(const SharedMemoryReaderBase&) = delete;
    SharedMemoryReaderBase& operator=(const SharedMemoryReaderBase&) = delete;

    // " Waiting for simulation to start.", the message of a source's init.
    static void writeWaiting(SourceDeviceLogger* logger);
    // " Simulation found. Listening."
    static void writeFound(SourceDeviceLogger* logger);
    // " Simulation lost. Waiting for simulation to (re)start."
    static void writeLost(SourceDeviceLogger* logger);

    // Opens the mutex, the mapping and its view; true, with the found message, when all
    // three are open and the view holds a whole record. Anything missing or too small is no
    // message and leaves nothing open: the dispatcher tries again a second later.
    bool connect(SourceDeviceLogger* logger);
    // The first step of every read: true while the publisher holds its mutex. A free,
    // abandoned or failing mutex writes the lost message and clears the connected flag; the
    // dispatcher then disconnects.
    bool isAlive(SourceDeviceLogger* logger);
    // Unmaps the view and closes both handles; also done by the destructor.
    void disconnect();
    bool isConnected() const { return connected; }
    // What the last liveness test's wait returned (WAIT_FAILED without a mutex), for the
    // sources that log it.
    DWORD lastWaitResult() const { return lastWait; }

protected:
    SharedMemoryReaderBase(const Plugin::Publication& publication, std::size_t recordSize);
    ~SharedMemoryReaderBase() = default;

    // The mapped record; null while not connected.
    const unsigned char* view() const { return mapping.data(); }

private:
    const Plugin::Publication publication;
    const std::size_t recordSize;
    core::memory::KernelHandle mutex;
    GameMapping mapping;
    bool connected = false;
    DWORD lastWait = WAIT_FAILED;
};

// The main program's side of a Record that a plug-in publishes in named shared memory: the
// mapping opened read-only and the publisher's liveness mutex, polled with a zero wait.
// Messages go to the source message sink without a display name.
template <typename Record>
class SharedMemoryReader : public SharedMemoryReaderBase {
public:
    explicit SharedMemoryReader(const Plugin::Publication& publication)
        : SharedMemoryReaderBase(publication, sizeof(Record)) {}

    // A copy of the record from one write of the publisher; false while not connected, and
    // when no settled record could be taken (none published yet, or the publisher kept
    // rewriting it), out then left as it was.
    bool read(Record& out) const {
        const unsigned char* const shared = view();
        return shared != nullptr && core::records::readTearFree(shared, out);
    }
};

}  // namespace Source
