#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"

namespace testsupport {

// The main program's side of a plug-in's publication as a test sees it: the liveness mutex
// and the mapping, opened read-only by name, and the record's bytes read at their offsets.
template <typename Record>
class PublishedRecord {
public:
    PublishedRecord(const wchar_t* mappingName, const wchar_t* mutexName)
        : mutex(OpenMutexW(SYNCHRONIZE, FALSE, mutexName)),
          mapping(OpenFileMappingW(FILE_MAP_READ, FALSE, mappingName)) {
        if (mapping) {
            view.reset(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
        }
    }

    bool open() const { return mutex && view; }
    // Lets go of the mutex, the mapping and the view, as the main program does when it
    // has lost the publication.
    void close() {
        view.reset();
        mapping.reset();
        mutex.reset();
    }
    // The zero wait of the liveness test.
    DWORD poll() const { return WaitForSingleObject(mutex.get(), 0); }
    template <typename T>
    T at(std::size_t offset) const {
        T value;
        std::memcpy(&value, view.data() + offset, sizeof value);
        return value;
    }
    Record record() const { return at<Record>(0); }

private:
    core::memory::KernelHandle mutex;
    core::memory::KernelHandle mapping;
    core::memory::MappedView view;
};

}  // namespace testsupport
