#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/records/Publication.h"

namespace testsupport {

// A second process's view of a plug-in's publication, as the main program opens it: the
// liveness mutex and the mapping opened read-only by name, and the record's bytes read at
// their offsets.
template <typename Record>
class PublishedRecord {
public:
    explicit PublishedRecord(const Plugin::Publication& publication) : publication(publication) {}

    // Opens both; false while either is missing.
    bool open() {
        close();
        mutex.reset(OpenMutexW(SYNCHRONIZE, FALSE, publication.mutexName));
        mapping.reset(OpenFileMappingW(FILE_MAP_READ, FALSE, publication.mappingName));
        if (mapping) {
            view.reset(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, sizeof(Record)));
        }
        return mutex && view;
    }
    // Lets go of the mutex, the mapping and the view, as the main program does when it has
    // lost the publication.
    void close() {
        view.reset();
        mapping.reset();
        mutex.reset();
    }
    // A zero wait on the mutex: WAIT_TIMEOUT while the publisher holds it.
    DWORD poll() const { return WaitForSingleObject(mutex.get(), 0); }
    template <typename T>
    T at(std::size_t offset) const {
        T value;
        std::memcpy(&value, view.data() + offset, sizeof value);
        return value;
    }
    Record record() const { return at<Record>(0); }

private:
    Plugin::Publication publication;
    core::memory::KernelHandle mutex;
    core::memory::KernelHandle mapping;
    core::memory::MappedView view;
};

}  // namespace testsupport
