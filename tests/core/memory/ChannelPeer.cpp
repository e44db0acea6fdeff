// The other end of a channel for the channel tests, in a process of its own.
//   ChannelPeer hold-reader NAME        opens a reader on NAME and waits
//   ChannelPeer write-hold NAME TEXT    opens a writer on NAME, writes TEXT once and waits
//   ChannelPeer echo NAME               reads NAME + "1" and writes every block back on NAME + "2"
// Each mode ends by itself after 30 s.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "core/memory/SyncSharedMemoryReader.h"
#include "core/memory/SyncSharedMemoryWriter.h"

namespace {

constexpr DWORD lifetimeMs = 30000;

int echo(const std::wstring& name) {
    core::memory::SyncSharedMemoryReader reader;
    core::memory::SyncSharedMemoryWriter writer;
    if (!reader.openMemory((name + L"1").c_str()) || !writer.openMemory((name + L"2").c_str())) {
        return 2;
    }
    const DWORD start = GetTickCount();
    char block[2048];
    while (GetTickCount() - start < lifetimeMs) {
        const auto read = reader.readMemory(block, sizeof block);
        if (read.code == -3) {
            Sleep(10);
            continue;
        }
        if (read.code != 0) {
            continue;
        }
        int written = -1;
        while (written == -1 || written == -2) {
            written = writer.writeMemory(block, read.length);
            if (written == -2) {
                Sleep(10);
            }
        }
    }
    return 0;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count < 3) {
        return 1;
    }
    const std::wstring mode = arguments[1];
    const std::wstring name = arguments[2];
    if (mode == L"hold-reader") {
        core::memory::SyncSharedMemoryReader reader;
        if (!reader.openMemory(name.c_str())) {
            return 2;
        }
        Sleep(lifetimeMs);
        return 0;
    }
    if (mode == L"write-hold" && count >= 4) {
        core::memory::SyncSharedMemoryWriter writer;
        if (!writer.openMemory(name.c_str())) {
            return 2;
        }
        const std::wstring text = arguments[3];
        const std::string narrow(text.begin(), text.end());
        const DWORD start = GetTickCount();
        while (writer.writeMemory(narrow.data(), static_cast<unsigned>(narrow.size())) != 0) {
            if (GetTickCount() - start > lifetimeMs) {
                return 3;
            }
            Sleep(10);
        }
        Sleep(lifetimeMs);
        return 0;
    }
    if (mode == L"echo") {
        return echo(name);
    }
    return 1;
}
