#pragma once

#include <windows.h>

#include <cstddef>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/records/Publication.h"
#include "core/records/TearFree.h"

namespace Plugin {

// What every publisher does, for a record of the given size; TelemetryPublisher gives it
// the record's type.
class TelemetryPublisherBase {
public:
    TelemetryPublisherBase(const TelemetryPublisherBase&) = delete;
    TelemetryPublisherBase& operator=(const TelemetryPublisherBase&) = delete;

    // Makes a log file "Morva.log" in the current directory the process's logger.
    static void openLog();

    // Creates the mapping and its view and zeroes the record. False, with everything
    // created here released, on failure.
    bool createMapping(const char* location);
    // Creates and takes the liveness mutex by the publication's variant and makes the
    // publisher active. False, with the mutex released and closed, on failure.
    bool createMutex(const char* location);
    // Whether the last createMutex failed already at the mutex's security descriptor, not
    // at the mutex itself.
    bool descriptorFailed() const { return lastDescriptorFailed; }
    // Releases everything a start created: the view, the mapping, and the mutex (released
    // once when held, then closed). Also the clean-up of a failed start.
    void stop();

    bool isActive() const { return active; }
    // The record in the view; null while no view is mapped.
    const unsigned char* view() const { return recordView.data(); }

protected:
    TelemetryPublisherBase(const Publication& publication, std::size_t recordSize);
    // Unmaps the view and closes the handles; the mutex is not released here.
    ~TelemetryPublisherBase() = default;

    unsigned char* writableView() const { return recordView.data(); }

private:
    const Publication publication;
    const std::size_t recordSize;
    core::memory::KernelHandle mapping;
    core::memory::MappedView recordView;
    core::memory::KernelHandle mutex;
    bool mutexHeld = false;
    bool active = false;
    bool lastDescriptorFailed = false;
};

// The publishing side of one telemetry record: a named file mapping holding exactly one
// Record and a named mutex that the publishing thread holds while the plug-in is active. A
// plug-in keeps one for the life of its library. Every step logs under the location it is
// given, the name of the plug-in's entry point that runs it. Nothing here throws.
template <typename Record>
class TelemetryPublisher : public TelemetryPublisherBase {
public:
    explicit TelemetryPublisher(const Publication& publication) : TelemetryPublisherBase(publication, sizeof(Record)) {}

    // Writes record into the view so that a reader never takes it half written: the
    // counter 0, the other fields, then record's counter. Nothing while no view is mapped.
    void publish(const Record& record) {
        if (unsigned char* const shared = writableView()) {
            core::records::writeTearFree(shared, record);
        }
    }
};

}  // namespace Plugin
