#include "plugins/publisher/TelemetryPublisher.h"

#include <sddl.h>

#include <cstring>

#include "core/log/Log.h"
#include "core/log/LoggerFile.h"

namespace Plugin {

namespace {

// Full access for Everyone and Anonymous; from Windows 6.0 on also a medium integrity label
// with no-write-up, so that processes of other integrity levels can open the mutex.
bool isVistaOrLater() {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.dwMajorVersion = 6;
    version.dwMinorVersion = 0;
    version.wServicePackMajor = 0;
    DWORDLONG mask = 0;
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

PSECURITY_DESCRIPTOR createMutexSecurityDescriptor() {
    const wchar_t* text =
        isVistaOrLater() ? L"D:(A;;GA;;;WD)(A;;GA;;;AN)S:(ML;;NW;;;ME)" : L"D:(A;;GA;;;WD)(A;;GA;;;AN)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr)) {
        return nullptr;
    }
    return descriptor;
}

}  // namespace

TelemetryPublisher::TelemetryPublisher(const Publication& publication) : publication(publication) {}

TelemetryPublisher::~TelemetryPublisher() {
    if (viewAddress != nullptr) {
        UnmapViewOfFile(viewAddress);
    }
    if (mapping != nullptr) {
        CloseHandle(mapping);
    }
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
}

void TelemetryPublisher::openLog() {
    core::log::setLogger(new core::log::LoggerFile("Morva.log"));
}

bool TelemetryPublisher::createMapping(const char* location) {
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = nullptr;
    attributes.bInheritHandle = FALSE;
    mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, publication.size,
                                 publication.mappingName);
    if (mapping == nullptr) {
        MORVA_LOG_WARNING(location, "Error: Unable to create shared memory");
        return false;
    }
    viewAddress = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, publication.size);
    if (viewAddress == nullptr) {
        MORVA_LOG_WARNING(location, "Error: Unable to create shared memory");
        CloseHandle(mapping);
        mapping = nullptr;
        return false;
    }
    std::memset(viewAddress, 0, publication.size);
    return true;
}

bool TelemetryPublisher::createMutex(const char* location) {
    PSECURITY_DESCRIPTOR descriptor = createMutexSecurityDescriptor();
    if (descriptor == nullptr) {
        MORVA_LOG_WARNING(location, "Error: Unable to create security descriptor");
        return false;
    }
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = descriptor;
    attributes.bInheritHandle = FALSE;

    bool owned = false;
    bool good = false;
    if (publication.variant == MutexVariant::Accepting) {
        mutex = CreateMutexW(&attributes, TRUE, publication.mutexName);
        const DWORD error = GetLastError();
        LocalFree(descriptor);
        if (mutex != nullptr) {
            if (error != ERROR_ALREADY_EXISTS) {
                owned = good = true;
            } else {
                // An existing mutex grants no ownership: take it only when nobody holds it.
                const DWORD wait = WaitForSingleObject(mutex, 0);
                owned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
                good = wait == WAIT_OBJECT_0;
            }
        }
    } else {
        mutex = CreateMutexW(&attributes, FALSE, publication.mutexName);
        const DWORD error = GetLastError();
        LocalFree(descriptor);
        if (mutex != nullptr && error != ERROR_ALREADY_EXISTS) {
            const DWORD wait = WaitForSingleObject(mutex, 0);
            owned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
            good = wait == WAIT_OBJECT_0;
        }
    }
    if (!good) {
        MORVA_LOG_WARNING(location, "Error: Unable to create mutex");
        if (mutex != nullptr) {
            if (owned) {
                ReleaseMutex(mutex);
            }
            CloseHandle(mutex);
            mutex = nullptr;
        }
        return false;
    }
    mutexHeld = true;
    active = true;
    return true;
}

void TelemetryPublisher::stop() {
    active = false;
    if (mapping != nullptr) {
        CloseHandle(mapping);
        mapping = nullptr;
    }
    // Unmapped here so that a new start maps a fresh view and none is left behind.
    if (viewAddress != nullptr) {
        UnmapViewOfFile(viewAddress);
        viewAddress = nullptr;
    }
    if (mutex != nullptr) {
        if (mutexHeld) {
            ReleaseMutex(mutex);
        }
        CloseHandle(mutex);
        mutex = nullptr;
    }
    mutexHeld = false;
}

}  // namespace Plugin
