#include "core/memory/CommandServer.h"

#include <windows.h>

#include <cstring>

#include "core/log/Log.h"

namespace core::memory {

bool CommandServer::open(const std::wstring& base, const char* location) {
    if (!reader.openMemory((base + L"1").c_str())) {
        MORVA_LOG_WARNING(location, "Failed to init Reader");
        close();
        return false;
    }
    if (!writer.openMemory((base + L"2").c_str())) {
        MORVA_LOG_WARNING(location, "Failed to init Writer");
        close();
        return false;
    }
    return true;
}

void CommandServer::close() {
    reader.closeMemory();
    writer.closeMemory();
}

bool CommandServer::serveOne(const char* location, const Handler& handler) {
    if (!isOpen()) {
        close();
        return false;
    }
    // Fields that a short command does not carry read as zero.
    std::memset(command, 0, sizeof command);
    const auto read = reader.readMemory(command, sizeof command);
    if (read.code == SyncSharedMemory::RESULT_WRITER_GONE) {
        Sleep(50);
        return true;
    }
    if (read.code == SyncSharedMemory::RESULT_TIMEOUT || (read.code == 0 && read.length == 0)) {
        return true;
    }
    if (read.code != 0) {
        MORVA_LOG_WARNING(location, "Error reading command: " << read.code);
        return false;
    }
    std::memset(reply, 0, sizeof reply);
    const unsigned replyLength = handler(command, read.length, reply);
    if (replyLength == 0) {
        return true;
    }
    const int written = writer.writeMemory(reply, replyLength);
    if (written == 0 || written == SyncSharedMemory::RESULT_TIMEOUT ||
        written == SyncSharedMemory::RESULT_READER_GONE) {
        return true;
    }
    MORVA_LOG_WARNING(location, "Error writing result: " << written);
    return false;
}

bool CommandServer::quitPosted() {
    MSG message;
    bool quit = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = true;
        }
    }
    return quit;
}

}  // namespace core::memory
