#pragma once

#include <windows.h>

#include <cstddef>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/records/Publication.h"
#include "sources/interface/SourceDeviceLogger.h"

namespace Source {

// The main program's side of a record that a plug-in publishes in named shared memory:
// the mapping opened read-only and the publisher's liveness mutex, polled with a zero
// wait. Messages go to the source message sink without a display name.
class SharedMemoryReader {
public:
    SharedMemoryReader(const wchar_t* mappingName, const wchar_t* mutexName);
    explicit SharedMemoryReader(const Plugin::Publication& publication);
    ~SharedMemoryReader();
    SharedMemoryReader(const SharedMemoryReader&) = delete;
    SharedMemoryReader& operator=(const SharedMemoryReader&) = delete;

    // " Waiting for simulation to start.", the message of a source's init.
    static void writeWaiting(SourceDeviceLogger* logger);

    // Opens the mutex, the mapping and its view; true, with " Simulation found.
    // Listening.", when all three are open. A missing object is no message: the dispatcher
    // tries again a second later.
    bool connect(SourceDeviceLogger* logger);
    // The first step of every read: true while the publisher holds its mutex. A free,
    // abandoned or failing mutex writes " Simulation lost. Waiting for simulation to
    // (re)start." and clears the connected flag; the dispatcher then disconnects.
    bool isAlive(SourceDeviceLogger* logger);
    // Unmaps the view and closes both handles.
    void disconnect();
    bool isConnected() const { return connected; }

    // The mapped record; null while not connected.
    const unsigned char* view() const { return recordView.data(); }

private:
    const wchar_t* mappingName;
    const wchar_t* mutexName;
    core::memory::KernelHandle mutex;
    core::memory::KernelHandle mapping;
    core::memory::MappedView recordView;
    bool connected = false;
};

}  // namespace Source
