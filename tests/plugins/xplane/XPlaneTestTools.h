#pragma once

#include <windows.h>
#include <winsock2.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/records/XPlaneTelemetry.h"
#include "tests/support/TempFolder.h"

namespace xplanetest {

inline const wchar_t* const mutexName = L"XPLANE_MORVA_MUTEX_";
inline const wchar_t* const mappingName = L"XPLANE_MORVA_SHARED_MEMORY_";

// A UDP socket on 127.0.0.1 that waits a little for each datagram.
class Receiver {
public:
    explicit Receiver(unsigned short port) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Receiver() {
        closesocket(handle);
        WSACleanup();
    }
    // The next datagram, or nothing after the wait.
    std::vector<unsigned char> next(long waitMs = 2000) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(handle, &set);
        timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
        if (select(0, &set, nullptr, nullptr, &wait) != 1) {
            return {};
        }
        std::vector<unsigned char> buffer(2048);
        const int n = recv(handle, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
        buffer.resize(n > 0 ? n : 0);
        return buffer;
    }
    bool bound = false;

private:
    SOCKET handle = INVALID_SOCKET;
};

// The main program's side: the mutex and the mapping, opened read-only by name.
class Reader {
public:
    Reader()
        : mutex(OpenMutexW(SYNCHRONIZE, FALSE, mutexName)),
          mapping(OpenFileMappingW(FILE_MAP_READ, FALSE, mappingName)) {
        if (mapping) {
            view.reset(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
        }
    }
    bool open() const { return mutex && view; }
    DWORD poll() const { return WaitForSingleObject(mutex.get(), 0); }
    XPlaneTelemetry record() const {
        XPlaneTelemetry r;
        std::memcpy(&r, view.get(), sizeof r);
        return r;
    }
    std::vector<unsigned char> bytes() const {
        const unsigned char* p = view.data();
        return {p, p + sizeof(XPlaneTelemetry)};
    }

private:
    core::memory::KernelHandle mutex;
    core::memory::KernelHandle mapping;
    core::memory::MappedView view;
};

inline void writeConfig(const testsupport::TempFolder& folder, const std::string& text) {
    std::filesystem::create_directories(folder.file("Resources\\plugins"));
    std::ofstream(folder.file("Resources\\plugins\\MorvaXPlanePlugin64.cfg"), std::ios::binary) << text;
}

inline std::string config(const std::string& rootAttributes, const char* a1, const char* a2, const char* a3,
                          const char* a4, const char* port) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pelto_Systems_Config_File " + rootAttributes +
           ">\n<address_1>" + a1 + "</address_1>\n<address_2>" + a2 + "</address_2>\n<address_3>" + a3 +
           "</address_3>\n<address_4>" + a4 + "</address_4>\n<port>" + port + "</port>\n</Pelto_Systems_Config_File>\n";
}

inline const std::string goodRoot = "type=\"XPlane Plugin 64 bits Config\" version=\"1\"";

inline int countOf(const std::string& text, const std::string& piece) {
    int n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace xplanetest
