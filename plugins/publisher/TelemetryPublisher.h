#pragma once

#include <windows.h>

#include <cstdint>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/records/Publication.h"

namespace Plugin {

// The publishing side of one telemetry record: a named file mapping holding the record and
// a named mutex that the publishing thread holds while the plug-in is active. A plug-in
// keeps one for the life of its library. Every step logs under the location it is given,
// the name of the plug-in's entry point that runs it. Nothing here throws.
class TelemetryPublisher {
public:
    TelemetryPublisher(const Publication& publication, std::uint32_t recordSize);
    // Unmaps the view and closes the handles; the mutex is not released here.
    ~TelemetryPublisher() = default;
    TelemetryPublisher(const TelemetryPublisher&) = delete;
    TelemetryPublisher& operator=(const TelemetryPublisher&) = delete;

    // Makes a log file "Morva.log" in the current directory the process's logger.
    static void openLog();

    // Creates the mapping and its view and zeroes the record. False, with everything
    // created here released, on failure.
    bool createMapping(const char* location);
    // Creates and takes the liveness mutex by the publication's variant and makes the
    // publisher active. False, with the mutex released and closed, on failure.
    bool createMutex(const char* location);
    // Releases everything a start created: the view, the mapping, and the mutex (released
    // once when held, then closed). Also the clean-up of a failed start.
    void stop();

    bool isActive() const { return active; }
    // The record in the view; null while no view is mapped.
    unsigned char* view() const { return recordView.data(); }
    std::uint32_t size() const { return recordSize; }

private:
    const Publication publication;
    const std::uint32_t recordSize;
    core::memory::KernelHandle mapping;
    core::memory::MappedView recordView;
    core::memory::KernelHandle mutex;
    bool mutexHeld = false;
    bool active = false;
};

}  // namespace Plugin
