#include "core/memory/ProcessLookup.h"

#include <tlhelp32.h>

#include <cwchar>
#include <string>

#include "core/memory/KernelHandle.h"

namespace core::memory::ProcessLookup {

void forEachProcessNamed(const wchar_t* name, const std::function<bool(DWORD)>& found) {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, name) == 0 && !found(entry.th32ProcessID)) {
            return;
        }
    }
}

DWORD findProcessId(const wchar_t* name) {
    DWORD first = 0;
    forEachProcessNamed(name, [&first](DWORD id) {
        first = id;
        return false;
    });
    return first;
}

bool findMainModule(DWORD processId, std::uint64_t& base, std::wstring& path) {
    base = 0;
    path.clear();
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId));
    if (!snapshot) {
        return false;
    }
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!Module32FirstW(snapshot.get(), &entry)) {
        return false;
    }
    base = reinterpret_cast<std::uintptr_t>(entry.modBaseAddr);
    path = entry.szExePath;
    return true;
}

std::uint64_t findModuleBase(DWORD processId, const wchar_t* name) {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId));
    if (!snapshot) {
        return 0;
    }
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(snapshot.get(), &entry); more; more = Module32NextW(snapshot.get(), &entry)) {
        if (std::wcscmp(entry.szModule, name) == 0) {
            return reinterpret_cast<std::uintptr_t>(entry.modBaseAddr);
        }
    }
    return 0;
}

bool readFileVersion(const std::wstring& path, std::uint32_t& versionMS, std::uint32_t& versionLS) {
    versionMS = 0;
    versionLS = 0;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        return false;
    }
    std::string data(size, '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) {
        return false;
    }
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || info == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    versionMS = info->dwFileVersionMS;
    versionLS = info->dwFileVersionLS;
    return true;
}

}  // namespace core::memory::ProcessLookup
