#include "helpers/explorer64/RemoteProcessExplorer64Server.h"

#include <cstring>
#include <string>

#include "core/log/Log.h"
#include "core/memory/ProcessLookup.h"
#include "core/records/RemoteProcessExplorer64Command.h"

namespace {

template <typename Record>
Record readRecord(const unsigned char* buffer) {
    Record record;
    std::memcpy(&record, buffer, sizeof record);
    return record;
}

template <typename Record>
unsigned writeRecord(unsigned char* buffer, const Record& record) {
    std::memcpy(buffer, &record, sizeof record);
    return sizeof record;
}

}  // namespace

std::wstring trimCommandLine(const wchar_t* commandLine) {
    std::wstring text = commandLine == nullptr ? std::wstring() : std::wstring(commandLine);
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) {
        return std::wstring();
    }
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

RemoteProcessExplorer64Server::RemoteProcessExplorer64Server()
    : processId(0), is64(false), mainModuleBase(0), fileVersionMS(0), fileVersionLS(0), connected(false) {}

RemoteProcessExplorer64Server::~RemoteProcessExplorer64Server() {
    reset();
    channel.close();
}

bool RemoteProcessExplorer64Server::open(const wchar_t* baseName) {
    return channel.open(baseName, "RemoteProcessExplorer64Server::open");
}

bool RemoteProcessExplorer64Server::loop() {
    return channel.serveOne("RemoteProcessExplorer64Server::loop",
                            [this](const unsigned char* request, unsigned length, unsigned char* reply) {
                                return serveRequest(request, length, reply);
                            });
}

unsigned RemoteProcessExplorer64Server::serveRequest(const unsigned char* requestBuffer, unsigned length,
                                                     unsigned char* replyBuffer) {
    if (length < sizeof(std::int32_t)) {
        MORVA_LOG_WARNING("RemoteProcessExplorer64Server::loop", "Error invalid command length: " << length);
        return 0;
    }
    std::int32_t code = 0;
    std::memcpy(&code, requestBuffer, sizeof code);
    switch (code) {
        case CONNECT_PROCESS: {
            auto request = readRecord<ConnectProcessRequest>(requestBuffer);
            request.processName[RemoteProcessExplorer64Limits::processNameChars - 1] = L'\0';
            ConnectProcessReply reply{};
            reply.code = CONNECT_PROCESS;
            if (length < sizeof request) {
                MORVA_LOG_WARNING("RemoteProcessExplorer64Server::loop", "Error invalid command length: " << length);
                disconnectProcess();
            } else {
                reply.ok = connectProcess(request.processName) ? 1 : 0;
            }
            reply.fileVersionMS = fileVersionMS;
            reply.fileVersionLS = fileVersionLS;
            reply.is64 = is64 ? 1 : 0;
            return writeRecord(replyBuffer, reply);
        }
        case DISCONNECT_PROCESS: {
            disconnectProcess();
            DisconnectProcessMessage reply{};
            reply.code = DISCONNECT_PROCESS;
            return writeRecord(replyBuffer, reply);
        }
        case READ_MULTIPLE_LEVEL_MEMORY:
            return readMultipleLevelMemory(requestBuffer, length, replyBuffer);
        default:
            MORVA_LOG_WARNING("RemoteProcessExplorer64Server::loop", "Error unsupported command: " << code);
            return 0;
    }
}

unsigned RemoteProcessExplorer64Server::readMultipleLevelMemory(const unsigned char* requestBuffer, unsigned length,
                                                                unsigned char* replyBuffer) {
    auto request = readRecord<ReadMultipleLevelMemoryRequest>(requestBuffer);
    request.moduleName[RemoteProcessExplorer64Limits::moduleNameChars - 1] = L'\0';
    ReadMultipleLevelMemoryReply reply;
    static_assert(sizeof reply <= core::memory::CommandServer::bufferBytes, "reply buffer");
    std::memset(&reply, 0, sizeof reply);
    reply.code = READ_MULTIPLE_LEVEL_MEMORY;
    reply.size = request.size;
    const auto send = [replyBuffer, &reply](unsigned replyLength) {
        std::memcpy(replyBuffer, &reply, replyLength);
        return replyLength;
    };
    if (length < sizeof request || request.size < 0 || request.size > RemoteProcessExplorer64Limits::maxReadSize ||
        request.levels < 0 || request.levels > RemoteProcessExplorer64Limits::maxLevels) {
        // Outside the protocol: a failure reply without data, and serve on.
        MORVA_LOG_WARNING("RemoteProcessExplorer64Server::readMultipleLevelMemory",
                          "Error invalid read request: length " << length << " size " << request.size << " levels "
                                                                << request.levels);
        return send(ReadMultipleLevelMemoryReply::blockLength(0));
    }
    const unsigned replyLength = ReadMultipleLevelMemoryReply::blockLength(request.size);
    if (!connected) {
        return send(replyLength);
    }
    const std::uint64_t base =
        request.moduleName[0] == L'\0' ? mainModuleBase : getModuleBaseAddress(request.moduleName);
    if (base == 0) {
        return send(replyLength);
    }
    std::uint64_t address = base + static_cast<std::uint64_t>(request.offsets[0]);
    for (int level = 0; level < request.levels; ++level) {
        std::uint64_t pointer = 0;
        SIZE_T done = 0;
        if (!ReadProcessMemory(process.get(), reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)), &pointer,
                               sizeof pointer, &done) ||
            pointer == 0) {
            return send(replyLength);
        }
        address = pointer + static_cast<std::uint64_t>(request.offsets[level + 1]);
    }
    SIZE_T done = 0;
    reply.ok = ReadProcessMemory(process.get(), reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)),
                                 reply.data, static_cast<SIZE_T>(request.size), &done)
                   ? 1
                   : 0;
    return send(replyLength);
}

bool RemoteProcessExplorer64Server::connectProcess(const wchar_t* processName) {
    // A new target replaces the old one, whose handle is released first.
    reset();
    const DWORD id = core::memory::ProcessLookup::findProcessId(processName);
    if (id == 0) {
        return false;
    }
    processId = id;
    moduleBases.clear();
    process.reset(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) {
        MORVA_LOG_WARNING("RemoteProcessExplorer64Server::connectProcess", "Error opening process");
        reset();
        return false;
    }
    using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto isWow64Process = reinterpret_cast<IsWow64ProcessFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "IsWow64Process")));
    if (isWow64Process == nullptr) {
        MORVA_LOG_WARNING("RemoteProcessExplorer64Server::connectProcess", "Can not find IsWOW64Process");
        reset();
        return false;
    }
    BOOL wow64 = FALSE;
    if (!isWow64Process(GetCurrentProcess(), &wow64)) {
        MORVA_LOG_WARNING("RemoteProcessExplorer64Server::connectProcess", "IsWOW64Process call failed");
        reset();
        return false;
    }
    is64 = !wow64;
    std::wstring path;
    core::memory::ProcessLookup::findMainModule(processId, mainModuleBase, path);
    fileVersionMS = 0;
    fileVersionLS = 0;
    if (mainModuleBase == 0) {
        reset();
        return false;
    }
    connected = true;
    core::memory::ProcessLookup::readFileVersion(path, fileVersionMS, fileVersionLS);
    return true;
}

void RemoteProcessExplorer64Server::disconnectProcess() {
    reset();
}

void RemoteProcessExplorer64Server::reset() {
    connected = false;
    mainModuleBase = 0;
    fileVersionMS = 0;
    fileVersionLS = 0;
    process.reset();
    is64 = false;
    processId = 0;
}

std::uint64_t RemoteProcessExplorer64Server::getModuleBaseAddress(const wchar_t* moduleName) {
    if (!connected) {
        return 0;
    }
    const auto cached = moduleBases.find(moduleName);
    if (cached != moduleBases.end()) {
        return cached->second;
    }
    const std::uint64_t base = core::memory::ProcessLookup::findModuleBase(processId, moduleName);
    if (base != 0) {
        moduleBases[moduleName] = base;
    }
    return base;
}
