#include "tests/plugins/rfactorfamily/PublishedRecord.h"

#include <cstring>

namespace hostabi {

PublishedRecord::PublishedRecord(const Plugin::Publication& publication) : publication(publication) {}

PublishedRecord::~PublishedRecord() {
    if (view != nullptr) {
        UnmapViewOfFile(view);
    }
    if (mapping != nullptr) {
        CloseHandle(mapping);
    }
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
}

bool PublishedRecord::open() {
    mutex = OpenMutexW(SYNCHRONIZE, FALSE, publication.mutexName);
    mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, publication.mappingName);
    if (mapping != nullptr) {
        view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(RFactorTelemetry));
    }
    return mutex != nullptr && view != nullptr;
}

DWORD PublishedRecord::poll() const {
    return WaitForSingleObject(mutex, 0);
}

RFactorTelemetry PublishedRecord::record() const {
    RFactorTelemetry r;
    std::memcpy(&r, view, sizeof r);
    return r;
}

}  // namespace hostabi
