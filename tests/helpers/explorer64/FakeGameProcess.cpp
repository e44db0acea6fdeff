#include "tests/helpers/explorer64/FakeGameProcess.h"

#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace testsupport {

std::wstring widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

int handleCount(unsigned long processId) {
    struct Entry {
        ULONG processId;
        UCHAR objectType;
        UCHAR flags;
        USHORT handle;
        PVOID object;
        ACCESS_MASK access;
    };
    constexpr auto systemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
    constexpr NTSTATUS lengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    std::vector<unsigned char> buffer(1 << 20);
    ULONG length = 0;
    NTSTATUS status = 0;
    while ((status = NtQuerySystemInformation(systemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                                              &length)) == lengthMismatch) {
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) {
        return -1;
    }
    ULONG count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    const unsigned char* entries = buffer.data() + sizeof(void*);
    int owned = 0;
    for (ULONG i = 0; i < count; ++i) {
        Entry entry;
        std::memcpy(&entry, entries + i * sizeof(Entry), sizeof entry);
        if (entry.processId == processId) {
            ++owned;
        }
    }
    return owned;
}

FakeGameProcess::FakeGameProcess(FakeGameWidth width)
    : process(std::make_unique<BackgroundChild>(
          isCopiedFrom64BitBuild(width) ? executableFolder() + L"fakegame64\\FakeGame.exe" : L"FakeGame.exe", L"60",
          std::filesystem::path(folder.path()).wstring())) {
    if (!process->started()) {
        why = "FakeGame.exe did not start: error " + std::to_string(GetLastError());
        return;
    }
    const std::string file = folder.file("FakeGameLayout.txt");
    for (int attempt = 0; attempt < 500 && process->isRunning(); ++attempt) {
        if (std::filesystem::exists(file)) {
            std::istringstream lines(readWholeFile(file));
            std::string key;
            long long value = 0;
            while (lines >> key >> value) {
                layout[key] = value;
            }
            // A file just moved into place can fail to open for a moment: read it again.
            if (!layout.empty()) {
                return;
            }
        }
        Sleep(20);  // poll until the layout is written
    }
    why = process->isRunning() ? "FakeGame.exe wrote no readable layout in 10 s"
                               : "FakeGame.exe ended with code " + std::to_string(process->wait(0));
}

long long FakeGameProcess::at(const std::string& key) const {
    const auto found = layout.find(key);
    return found == layout.end() ? -1 : found->second;
}

}  // namespace testsupport
