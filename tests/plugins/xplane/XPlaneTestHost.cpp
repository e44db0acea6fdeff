// A stand-in for the simulator process: loads the plug-in next to it, as the simulator
// does after its own XPLM_64.dll, and runs the commands it reads from standard input, one
// per line, answering each with one line on standard output.
//
//   start | stop | enable | disable | message
//   float NAME VALUE | int NAME VALUE | array NAME V0 .. V7
//   loop ELAPSED        calls the registered flight-loop callback
//   interval | lookups  what the plug-in registered and looked up
//   wsa                 WSACleanup: tells whether the plug-in left Winsock started
//   quit

#include <windows.h>
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/plugins/xplane/FakeXPLM.h"

namespace {

using StartFunction = int (*)(char*, char*, char*);
using VoidFunction = void (*)();
using EnableFunction = int (*)();
using MessageFunction = void (*)(int, int, void*);

}  // namespace

int main() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
    HMODULE plugin = LoadLibraryW((folder + L"MorvaXPlanePlugin64.xpl").c_str());
    if (plugin == nullptr) {
        std::cout << "error loading plug-in " << GetLastError() << std::endl;
        return 2;
    }
    auto start = reinterpret_cast<StartFunction>(reinterpret_cast<void*>(GetProcAddress(plugin, "XPluginStart")));
    auto stop = reinterpret_cast<VoidFunction>(reinterpret_cast<void*>(GetProcAddress(plugin, "XPluginStop")));
    auto enable = reinterpret_cast<EnableFunction>(reinterpret_cast<void*>(GetProcAddress(plugin, "XPluginEnable")));
    auto disable = reinterpret_cast<VoidFunction>(reinterpret_cast<void*>(GetProcAddress(plugin, "XPluginDisable")));
    auto message =
        reinterpret_cast<MessageFunction>(reinterpret_cast<void*>(GetProcAddress(plugin, "XPluginReceiveMessage")));
    if (!start || !stop || !enable || !disable || !message) {
        std::cout << "error: missing entry point" << std::endl;
        return 3;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::ostringstream reply;
        if (command == "start") {
            char name[256] = {}, signature[256] = {}, description[256] = {};
            const int result = start(name, signature, description);
            reply << "start " << result << '|' << name << '|' << signature << '|' << description;
        } else if (command == "stop") {
            stop();
            reply << "ok";
        } else if (command == "enable") {
            reply << "enable " << enable();
        } else if (command == "disable") {
            disable();
            reply << "ok";
        } else if (command == "message") {
            message(1, 0x100, nullptr);
            reply << "ok";
        } else if (command == "float" || command == "int") {
            std::string name, value;
            words >> name >> value;
            if (command == "float") {
                FakeXPLM_setFloat(name.c_str(), std::strtof(value.c_str(), nullptr));
            } else {
                FakeXPLM_setInt(name.c_str(), std::atoi(value.c_str()));
            }
            reply << "ok";
        } else if (command == "array") {
            std::string name, value;
            words >> name;
            float values[8] = {};
            int count = 0;
            while (count < 8 && words >> value) {
                values[count++] = std::strtof(value.c_str(), nullptr);
            }
            FakeXPLM_setArray(name.c_str(), values, count);
            reply << "ok";
        } else if (command == "loop") {
            std::string value;
            words >> value;
            float result = 0.0f;
            if (FakeXPLM_runFlightLoop(std::strtof(value.c_str(), nullptr), &result)) {
                reply << "loop " << result;
            } else {
                reply << "loop none";
            }
        } else if (command == "interval") {
            reply << "interval " << FakeXPLM_registeredInterval();
        } else if (command == "lookups") {
            reply << "lookups " << FakeXPLM_lookupCount();
        } else if (command == "wsa") {
            const int result = WSACleanup();
            reply << "wsa " << result << ' ' << (result == 0 ? 0 : WSAGetLastError());
        } else if (command == "quit") {
            std::cout << "bye" << std::endl;
            return 0;
        } else {
            reply << "unknown " << command;
        }
        std::cout << reply.str() << std::endl;
    }
    return 0;
}
