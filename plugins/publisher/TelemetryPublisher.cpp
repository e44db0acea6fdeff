#include "plugins/publisher/TelemetryPublisher.h"

#include <sddl.h>

#include <cstring>
#include <utility>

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

TelemetryPublisherBase::TelemetryPublisherBase(const Publication& publication, std::size_t recordSize)
    : publication(publication), recordSize(recordSize) {}

void TelemetryPublisherBase::openLog() {
    core::log::setLogger(new core::log::LoggerFile("Morva.log"));
}

bool TelemetryPublisherBase::createMapping(const char* location) {
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = nullptr;
    attributes.bInheritHandle = FALSE;
    core::memory::KernelHandle newMapping(CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0,
                                                             static_cast<DWORD>(recordSize), publication.mappingName));
    core::memory::MappedView newView;
    if (newMapping) {
        newView.reset(MapViewOfFile(newMapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, recordSize));
    }
    if (!newView) {
        MORVA_LOG_WARNING(location, "Error: Unable to create shared memory");
        return false;
    }
    std::memset(newView.get(), 0, recordSize);
    mapping = std::move(newMapping);
    recordView = std::move(newView);
    return true;
}

bool TelemetryPublisherBase::createMutex(const char* location) {
    PSECURITY_DESCRIPTOR descriptor = createMutexSecurityDescriptor();
    lastDescriptorFailed = descriptor == nullptr;
    if (descriptor == nullptr) {
        MORVA_LOG_WARNING(location, "Error: Unable to create security descriptor");
        return false;
    }
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = descriptor;
    attributes.bInheritHandle = FALSE;

    const bool accepting = publication.variant == MutexVariant::Accepting;
    core::memory::KernelHandle newMutex(CreateMutexW(&attributes, accepting ? TRUE : FALSE, publication.mutexName));
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    LocalFree(descriptor);
    bool owned = false;
    bool good = false;
    if (newMutex && accepting && !existed) {
        owned = good = true;
    } else if (newMutex && (accepting || !existed)) {
        // An existing mutex grants no ownership, so the accepting variant takes one only
        // when nobody holds it; the exclusive variant takes only a mutex it created.
        const DWORD wait = WaitForSingleObject(newMutex.get(), 0);
        owned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        good = wait == WAIT_OBJECT_0;
    }
    if (!good) {
        MORVA_LOG_WARNING(location, "Error: Unable to create mutex");
        if (owned) {
            // An abandoned mutex became ours with the wait: give it back before closing.
            ReleaseMutex(newMutex.get());
        }
        return false;
    }
    mutex = std::move(newMutex);
    mutexHeld = true;
    active = true;
    return true;
}

void TelemetryPublisherBase::stop() {
    active = false;
    mapping.reset();
    // Unmapped here so that a new start maps a fresh view and none is left behind.
    recordView.reset();
    if (mutex && mutexHeld) {
        // This thread owns the mutex: ownership is given up explicitly, before the close.
        ReleaseMutex(mutex.get());
    }
    mutex.reset();
    mutexHeld = false;
}

}  // namespace Plugin
