#pragma once

#include <windows.h>

#include <string>

#include "core/records/Publication.h"
#include "core/records/RFactorTelemetry.h"

namespace hostabi {

// A second process's view of a plug-in's publication: the mutex and the mapping opened by
// name, as the main program opens them.
class PublishedRecord {
public:
    explicit PublishedRecord(const Plugin::Publication& publication);
    ~PublishedRecord();
    PublishedRecord(const PublishedRecord&) = delete;
    PublishedRecord& operator=(const PublishedRecord&) = delete;

    // Opens both; false while either is missing.
    bool open();
    // A zero wait on the mutex: WAIT_TIMEOUT while the publisher holds it.
    DWORD poll() const;
    RFactorTelemetry record() const;

private:
    Plugin::Publication publication;
    HANDLE mutex = nullptr;
    HANDLE mapping = nullptr;
    const void* view = nullptr;
};

}  // namespace hostabi
