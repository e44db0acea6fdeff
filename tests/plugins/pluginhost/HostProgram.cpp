#include "tests/plugins/pluginhost/HostProgram.h"

#include <iostream>

namespace testsupport {

bool HostProgram::load(const std::string& library) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
    module = LoadLibraryW((folder + std::wstring(library.begin(), library.end())).c_str());
    if (module == nullptr) {
        std::cout << "error loading plug-in " << GetLastError() << std::endl;
        return false;
    }
    return true;
}

void* HostProgram::entry(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

int HostProgram::run(const Handler& handler) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "quit") {
            std::cout << "bye" << std::endl;
            return 0;
        }
        std::ostringstream reply;
        handler(command, words, reply);
        std::cout << reply.str() << std::endl;
    }
    return 0;
}

long long HostProgram::now() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

}  // namespace testsupport
