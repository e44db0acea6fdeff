#pragma once

#include <windows.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>

// What the fake simulator host programs share: loading the plug-in that lies beside the
// program, and answering the commands of standard input one line each.
namespace testsupport {

// The plug-in library of that file name in the program's own folder; null, with an error
// line on standard output, when it cannot be loaded.
inline HMODULE loadPluginBeside(const std::wstring& name) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
    HMODULE plugin = LoadLibraryW((folder + name).c_str());
    if (plugin == nullptr) {
        std::cout << "error loading plug-in " << GetLastError() << std::endl;
    }
    return plugin;
}

template <typename Function>
Function entryPoint(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Reads commands from standard input until "quit" or its end; the handler gets the
// command word and the rest of the line and returns the answer line.
inline void serveCommands(const std::function<std::string(const std::string&, std::istringstream&)>& handler) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "quit") {
            std::cout << "bye" << std::endl;
            return;
        }
        std::cout << handler(command, words) << std::endl;
    }
}

}  // namespace testsupport
