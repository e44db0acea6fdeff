#include "sources/processexplorer/HelperProcess.h"

#include <windows.h>

#include <tlhelp32.h>

#include <functional>
#include <vector>

#include "core/log/Log.h"
#include "core/memory/KernelHandle.h"
#include "core/memory/ProcessLookup.h"

namespace Source {

namespace {

using core::memory::KernelHandle;

std::wstring normalisedPath(const std::wstring& path) {
    wchar_t full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : path;
}

std::wstring imagePathOf(HANDLE process) {
    wchar_t path[MAX_PATH * 2];
    DWORD length = MAX_PATH * 2;
    if (!QueryFullProcessImageNameW(process, 0, path, &length)) {
        return std::wstring();
    }
    return normalisedPath(std::wstring(path, length));
}

// Calls found with the id and full path of each running process with the helper's file name.
void forEachCopy(const std::wstring& fileName, const std::function<void(DWORD, const std::wstring&)>& found) {
    core::memory::ProcessLookup::forEachProcessNamed(fileName.c_str(), [&](DWORD id) {
        const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        if (process) {
            found(id, imagePathOf(process.get()));
        }
        return true;
    });
}

// Posts WM_QUIT to every thread of the process; true when one of them took it.
bool postQuit(DWORD id) {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) {
        return false;
    }
    bool posted = false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID == id && PostThreadMessageW(entry.th32ThreadID, WM_QUIT, 0, 0)) {
            posted = true;
        }
    }
    return posted;
}

void endHelper(DWORD id, const HelperProcess::Texts& texts) {
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    const bool running = process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
    const bool asked = running && postQuit(id);
    if (asked && WaitForSingleObject(process.get(), HelperProcess::endMs) == WAIT_OBJECT_0) {
        return;
    }
    // Already ended, not reachable by message, or deaf to it.
    const KernelHandle terminable(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
    if (!terminable) {
        MORVA_LOG_WARNING(texts.endLocation, texts.openFailed);
        return;
    }
    TerminateProcess(terminable.get(), 0);
    if (WaitForSingleObject(terminable.get(), HelperProcess::endMs) != WAIT_OBJECT_0) {
        MORVA_LOG_WARNING(texts.endLocation, texts.didNotEnd);
    }
}

}  // namespace

HelperProcess::HelperProcess(const wchar_t* name, const std::wstring& commandArguments, const Texts& helperTexts)
    : fileName(name), arguments(commandArguments), texts(helperTexts) {}

void HelperProcess::setExecutablePath(const std::wstring& path) {
    pathOverride = path;
}

std::wstring HelperProcess::executablePath() const {
    if (!pathOverride.empty()) {
        return pathOverride;
    }
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    std::wstring folder(path.data(), length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + fileName;
}

bool HelperProcess::start() const {
    const std::wstring application = executablePath();
    std::wstring commandLine = L"\"" + application + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &started)) {
        MORVA_LOG_WARNING(texts.startLocation, texts.startFailed << GetLastError());
        return false;
    }
    const KernelHandle startedThread(started.hThread);
    const KernelHandle startedProcess(started.hProcess);
    const DWORD waited = WaitForSingleObject(startedProcess.get(), startMs);
    const DWORD error = GetLastError();
    if (waited != WAIT_TIMEOUT) {
        MORVA_LOG_WARNING(texts.startLocation, texts.startFailed << error);
        return false;
    }
    return true;
}

void HelperProcess::endRunning() const {
    const std::wstring ours = normalisedPath(executablePath());
    std::vector<DWORD> found;
    forEachCopy(fileName, [&](DWORD id, const std::wstring& path) {
        if (_wcsicmp(path.c_str(), ours.c_str()) == 0) {
            found.push_back(id);
        }
    });
    for (DWORD id : found) {
        endHelper(id, texts);
    }
}

std::vector<std::wstring> HelperProcess::otherCopies() const {
    const std::wstring ours = normalisedPath(executablePath());
    std::vector<std::wstring> others;
    forEachCopy(fileName, [&](DWORD, const std::wstring& path) {
        if (!path.empty() && _wcsicmp(path.c_str(), ours.c_str()) != 0) {
            others.push_back(path);
        }
    });
    return others;
}

}  // namespace Source
