#include "sources/processexplorer/RemoteProcessExplorer64Client.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/log/Log.h"
#include "core/records/RemoteProcessExplorer64Command.h"

RemoteProcessExplorer64Client remoteProcessExplorer64Client;

namespace {

// Copies a name into a fixed field, cut to leave room for the terminator; the rest of the
// field stays zero.
template <std::size_t N>
void copyName(wchar_t (&field)[N], const wchar_t* name) {
    if (name != nullptr) {
        std::wcsncpy(field, name, N - 1);
    }
    field[N - 1] = L'\0';
}

}  // namespace

RemoteProcessExplorer64Client::RemoteProcessExplorer64Client() : connected(false) {}

RemoteProcessExplorer64Client::~RemoteProcessExplorer64Client() {
    close();
}

bool RemoteProcessExplorer64Client::open() {
    return channel.open(channelBase, "RemoteProcessExplorer64Client::open");
}

void RemoteProcessExplorer64Client::close() {
    connected = false;
    channel.close();
}

RemoteProcessExplorer64Client::ConnectResult RemoteProcessExplorer64Client::connectProcess(
    const wchar_t* executableName, Source::ProcessExplorer::ProcessInfo& info) {
    static const char* const location = "RemoteProcessExplorer64Client::connectProcess";
    connected = false;
    if (!isOpen()) {
        return {false, false};
    }
    ConnectProcessRequest request{};
    request.code = CONNECT_PROCESS;
    copyName(request.processName, executableName);
    if (channel.exchange(location, &request, sizeof request, sizeof(ConnectProcessReply)) < 0 ||
        !channel.expectCode(location, CONNECT_PROCESS)) {
        return {false, false};
    }
    // A short reply reads as zeros beyond its end.
    ConnectProcessReply reply;
    std::memcpy(&reply, channel.reply(), sizeof reply);
    if (reply.ok != 1) {
        return {true, false};
    }
    connected = true;
    info.fileVersionMS = reply.fileVersionMS;
    info.fileVersionLS = reply.fileVersionLS;
    info.is64 = reply.is64 != 0;
    return {true, true};
}

bool RemoteProcessExplorer64Client::disconnectProcess() {
    static const char* const location = "RemoteProcessExplorer64Client::disconnectProcess";
    connected = false;
    if (!isOpen()) {
        return false;
    }
    DisconnectProcessMessage request{};
    request.code = DISCONNECT_PROCESS;
    return channel.exchange(location, &request, sizeof request, sizeof(DisconnectProcessMessage)) >= 0 &&
           channel.expectCode(location, DISCONNECT_PROCESS);
}

RemoteProcessExplorer64Client::ReadResult RemoteProcessExplorer64Client::readMultipleLevelMemory(
    void* buffer, int size, unsigned levels, const wchar_t* moduleName, std::int64_t offset0, std::int64_t offset1,
    std::int64_t offset2, std::int64_t offset3) {
    static const char* const location = "RemoteProcessExplorer64Client::readMultipleLevelMemory";
    if (!isOpen()) {
        return {false, false};
    }
    if (size < 0 || size > RemoteProcessExplorer64Limits::maxReadSize ||
        levels > static_cast<unsigned>(RemoteProcessExplorer64Limits::maxLevels)) {
        MORVA_LOG_WARNING(location, "Invalid read request: size " << size << " levels " << levels);
        return {true, false};
    }
    ReadMultipleLevelMemoryRequest request{};
    request.code = READ_MULTIPLE_LEVEL_MEMORY;
    request.size = size;
    request.levels = static_cast<std::int32_t>(levels);
    copyName(request.moduleName, moduleName);
    request.offsets[0] = offset0;
    request.offsets[1] = offset1;
    request.offsets[2] = offset2;
    request.offsets[3] = offset3;
    const int length = channel.exchange(location, &request, sizeof request, core::memory::CommandClient::bufferBytes);
    if (length < 0 || !channel.expectCode(location, READ_MULTIPLE_LEVEL_MEMORY)) {
        return {false, false};
    }
    if (channel.reply()[4] != 1) {
        return {true, false};
    }
    // Only bytes that arrived are copied; a reply without all of them is no success.
    const unsigned header = ReadMultipleLevelMemoryReply::replyHeaderBytes;
    const unsigned received = static_cast<unsigned>(length) > header ? static_cast<unsigned>(length) - header : 0;
    const unsigned copied = std::min(received, static_cast<unsigned>(size));
    if (copied > 0) {
        std::memcpy(buffer, channel.reply() + header, copied);
    }
    return {true, copied == static_cast<unsigned>(size)};
}
