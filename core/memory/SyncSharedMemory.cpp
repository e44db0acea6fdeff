#include "core/memory/SyncSharedMemory.h"

#include <sddl.h>
#include <versionhelpers.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

#include "core/exception/StringException.h"
#include "core/log/Log.h"
#include "core/memory/NamedMutex.h"

namespace core::memory {

namespace {

// The text form of the SID of the user that runs this process, empty on failure.
std::wstring currentUserSid() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) {
        return std::wstring();
    }
    const KernelHandle token(opened);
    std::wstring result;
    DWORD needed = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &needed);
    if (needed > 0) {
        std::string storage(needed, '\0');
        if (GetTokenInformation(token.get(), TokenUser, storage.data(), needed, &needed)) {
            const auto* user = reinterpret_cast<const TOKEN_USER*>(storage.data());
            wchar_t* text = nullptr;
            if (ConvertSidToStringSidW(user->User.Sid, &text)) {
                result = text;
                LocalFree(text);
            }
        }
    }
    return result;
}

// Full access for the current user only, and from Vista on the medium-integrity label
// that refuses writes from lower levels. Freed with LocalFree; null on failure.
PSECURITY_DESCRIPTOR createOwnerOnlyDescriptor() {
    const std::wstring sid = currentUserSid();
    if (sid.empty()) {
        return nullptr;
    }
    std::wstring sddl = L"D:P(A;;GA;;;" + sid + L")";
    if (IsWindowsVistaOrGreater()) {
        sddl += L"S:(ML;;NW;;;ME)";
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        return nullptr;
    }
    return descriptor;
}

void joinName(wchar_t (&target)[260], const wchar_t* base, const wchar_t* suffix) {
    std::wcscpy(target, base);
    std::wcscat(target, suffix);
}

}  // namespace

SyncSharedMemory::SyncSharedMemory() : mappingSize(0), open(false) {
    mappingName[0] = emptyEventName[0] = fullEventName[0] = readerMutexName[0] = writerMutexName[0] = L'\0';
}

SyncSharedMemory::~SyncSharedMemory() {
    closeMemory();
}

void SyncSharedMemory::setName(const wchar_t* base) {
    const std::size_t length = base == nullptr ? 0 : std::wcslen(base);
    if (length == 0 || length > maxNameLength) {
        throw core::exception::StringException("Invalid name");
    }
    joinName(mappingName, base, L"");
    joinName(emptyEventName, base, L"EE");
    joinName(fullEventName, base, L"FE");
    joinName(readerMutexName, base, L"RM");
    joinName(writerMutexName, base, L"WM");
}

bool SyncSharedMemory::fitsInBlock(unsigned length, unsigned size, unsigned sizeTypeBytes) {
    return size >= sizeTypeBytes && length <= size - sizeTypeBytes;
}

bool SyncSharedMemory::openEnd(const wchar_t* base, const OpenTexts& texts, bool reader) {
    if (open) {
        MORVA_LOG_WARNING(texts.location, texts.alreadyOpen);
        return true;
    }
    setName(base);
    mappingSize = mappingBytes;

    // Everything is opened into locals and kept only when the whole end is open, so that a
    // failed open releases what it made.
    const char* failure = nullptr;
    PSECURITY_DESCRIPTOR descriptor = createOwnerOnlyDescriptor();
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    if (descriptor == nullptr) {
        failure = "Unable to create security descriptor";
    }
    KernelHandle newMapping;
    MappedView newView;
    if (failure == nullptr) {
        newMapping.reset(
            CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, mappingSize, mappingName));
        if (!newMapping) {
            failure = "Unable to create file mapping";
        }
    }
    if (failure == nullptr) {
        newView.reset(MapViewOfFile(newMapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, mappingSize));
        if (!newView) {
            failure = "Unable to map view of file";
        }
    }
    KernelHandle newEmptyEvent;
    KernelHandle newFullEvent;
    if (failure == nullptr) {
        newEmptyEvent.reset(CreateEventW(&attributes, FALSE, TRUE, emptyEventName));
        if (newEmptyEvent) {
            newFullEvent.reset(CreateEventW(&attributes, FALSE, FALSE, fullEventName));
        }
        if (!newFullEvent) {
            failure = "Unable to create event";
        }
    }
    KernelHandle own;
    if (failure == nullptr) {
        own.reset(CreateMutexW(&attributes, FALSE, reader ? readerMutexName : writerMutexName));
        if (!own) {
            failure = texts.mutexFailed;
        } else if (GetLastError() == ERROR_ALREADY_EXISTS) {
            failure = texts.anotherExists;
        }
    }
    if (descriptor != nullptr) {
        LocalFree(descriptor);
    }
    if (failure != nullptr) {
        MORVA_LOG_WARNING(texts.location, failure);
        return false;
    }
    WaitForSingleObject(own.get(), INFINITE);
    mapping = std::move(newMapping);
    view = std::move(newView);
    emptyEvent = std::move(newEmptyEvent);
    fullEvent = std::move(newFullEvent);
    (reader ? readerMutex : writerMutex) = std::move(own);
    open = true;
    return true;
}

void SyncSharedMemory::closeMemory() {
    open = false;
    view.reset();
    mapping.reset();
    emptyEvent.reset();
    fullEvent.reset();
    readerMutex.reset();
    writerMutex.reset();
}

bool SyncSharedMemory::openPeerMutex(KernelHandle& peer, const wchar_t* name) {
    if (!peer) {
        peer = openNamedMutex(name);
    }
    return static_cast<bool>(peer);
}

int SyncSharedMemory::waitForEventOrPeer(HANDLE ready, HANDLE peer) {
    HANDLE handles[2] = {ready, peer};
    switch (WaitForMultipleObjects(2, handles, FALSE, waitMs)) {
        case WAIT_OBJECT_0:
            return 0;
        case WAIT_OBJECT_0 + 1:
        case WAIT_ABANDONED_0 + 1:
            // The wait made this thread the owner of the peer's mutex: give it back.
            ReleaseMutex(peer);
            return 1;
        case WAIT_TIMEOUT:
            return RESULT_TIMEOUT;
        default:
            return RESULT_WAIT_FAILED;
    }
}

}  // namespace core::memory
