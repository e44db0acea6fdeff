#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "core/memory/CommandServer.h"
#include "core/memory/KernelHandle.h"

// Serves the main program's requests on base + "1" with replies on base + "2": open a
// process by executable name, release it, and read memory at the end of a pointer chain.
// One object for the whole program; one thread uses it.
class RemoteProcessExplorer64Server {
public:
    RemoteProcessExplorer64Server();
    virtual ~RemoteProcessExplorer64Server();
    RemoteProcessExplorer64Server(const RemoteProcessExplorer64Server&) = delete;
    RemoteProcessExplorer64Server& operator=(const RemoteProcessExplorer64Server&) = delete;

    bool open(const wchar_t* baseName);
    bool isOpen() const { return channel.isOpen(); }
    // Serves at most one command; false ends the program.
    bool loop();

    bool connectProcess(const wchar_t* processName);
    void disconnectProcess();
    // 0 when not connected or not loaded.
    std::uint64_t getModuleBaseAddress(const wchar_t* moduleName);

private:
    void reset();
    // Builds the reply to a request of the given length; returns its length, 0 for none.
    unsigned serveRequest(const unsigned char* request, unsigned length, unsigned char* reply);
    unsigned readMultipleLevelMemory(const unsigned char* request, unsigned length, unsigned char* reply);

    DWORD processId;
    bool is64;
    core::memory::KernelHandle process;
    std::uint64_t mainModuleBase;
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
    bool connected;
    std::map<std::wstring, std::uint64_t> moduleBases;
    core::memory::CommandServer channel;
};

// Removes leading and trailing blanks (U+0020 only).
std::wstring trimCommandLine(const wchar_t* commandLine);
