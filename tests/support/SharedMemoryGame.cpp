// A stand-in for a game that publishes its own telemetry in named shared memory: it
// creates the objects that it is told to over standard input, one command per line, and
// answers each with "ok" or "error <code>" (a Windows error code) on standard output.
//
//   map NAME SIZE             a mapping of SIZE bytes on the paging file, mapped whole
//   write NAME OFFSET HEX     writes the bytes given as hex digits into the mapping's view
//   unmap NAME                unmaps the view and closes the mapping
//   mutex NAME owned|free     a named mutex, owned by this program's thread or not
//   release NAME              releases a mutex this thread owns
//   closemutex NAME           closes a mutex
//   event NAME                an auto-reset event, not signalled
//   signal NAME               sets an event
//   wait NAME                 a zero wait on a mutex, as a game tests its own: "ok" when it
//                             took the mutex, else "error" and the wait's result (258: held)
//   exit
//
// Names are kernel-object names, with or without Local\ or Global\; a blank in a name is
// written %20 and a percent sign %25.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"

namespace {

using core::memory::KernelHandle;
using core::memory::MappedView;

struct Mapping {
    KernelHandle handle;
    MappedView view;
    SIZE_T size = 0;
};

std::map<std::wstring, Mapping> mappings;
std::map<std::wstring, KernelHandle> mutexes;
std::map<std::wstring, KernelHandle> events;

// A name as the command line carries it: %20 for a blank, %25 for a percent sign.
std::string decodeName(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "%20") == 0) {
            result += ' ';
            i += 2;
        } else if (text.compare(i, 3, "%25") == 0) {
            result += '%';
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                                      static_cast<int>(result.size()));
    result.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return result;
}

bool parseHex(const std::string& digits, std::vector<unsigned char>& bytes) {
    if (digits.empty() || digits.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = digits.substr(i, 2);
        const unsigned long value = std::strtoul(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) {
            return false;
        }
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

// A created object that already existed is not this program's own: refused (and closed).
DWORD createdOrError(KernelHandle& handle) {
    if (!handle) {
        return GetLastError();
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        handle.reset();
        return ERROR_ALREADY_EXISTS;
    }
    return ERROR_SUCCESS;
}

DWORD map(const std::wstring& name, unsigned long long size) {
    if (size == 0 || mappings.count(name) != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    SetLastError(ERROR_SUCCESS);
    Mapping mapping;
    mapping.handle.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                            static_cast<DWORD>(size >> 32), static_cast<DWORD>(size), name.c_str()));
    const DWORD created = createdOrError(mapping.handle);
    if (created != ERROR_SUCCESS) {
        return created;
    }
    mapping.view.reset(MapViewOfFile(mapping.handle.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    MEMORY_BASIC_INFORMATION info{};
    if (!mapping.view || VirtualQuery(mapping.view.get(), &info, sizeof info) == 0) {
        return GetLastError();
    }
    mapping.size = info.RegionSize;
    mappings[name] = std::move(mapping);
    return ERROR_SUCCESS;
}

DWORD write(const std::wstring& name, unsigned long long offset, const std::vector<unsigned char>& bytes) {
    const auto found = mappings.find(name);
    if (found == mappings.end()) {
        return ERROR_NOT_FOUND;
    }
    const Mapping& mapping = found->second;
    if (offset > mapping.size || bytes.size() > mapping.size - offset) {
        return ERROR_INVALID_PARAMETER;
    }
    std::copy(bytes.begin(), bytes.end(), mapping.view.data() + offset);
    return ERROR_SUCCESS;
}

DWORD unmap(const std::wstring& name) {
    const auto found = mappings.find(name);
    if (found == mappings.end()) {
        return ERROR_NOT_FOUND;
    }
    mappings.erase(found);  // unmaps the view, then closes the mapping
    return ERROR_SUCCESS;
}

// create makes the object; a name this program has already made is refused first.
template <typename Create>
DWORD createNamed(std::map<std::wstring, KernelHandle>& objects, const std::wstring& name, Create create) {
    if (objects.count(name) != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    SetLastError(ERROR_SUCCESS);
    KernelHandle handle(create());
    const DWORD created = createdOrError(handle);
    if (created == ERROR_SUCCESS) {
        objects[name] = std::move(handle);
    }
    return created;
}

HANDLE findNamed(const std::map<std::wstring, KernelHandle>& objects, const std::wstring& name) {
    const auto found = objects.find(name);
    return found == objects.end() ? nullptr : found->second.get();
}

DWORD run(const std::string& line, bool& done) {
    std::istringstream words(line);
    std::string command, name;
    words >> command >> name;
    const std::wstring objectName = wide(decodeName(name));
    if (command == "exit") {
        done = true;
        return ERROR_SUCCESS;
    }
    static const char* const known[] = {"map", "write", "unmap", "mutex", "release", "closemutex", "event", "signal", "wait"};
    if (std::find(std::begin(known), std::end(known), command) == std::end(known)) {
        return ERROR_INVALID_FUNCTION;
    }
    if (name.empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    if (command == "map") {
        unsigned long long size = 0;
        return words >> size ? map(objectName, size) : ERROR_INVALID_PARAMETER;
    }
    if (command == "write") {
        unsigned long long offset = 0;
        std::string digits, more;
        std::vector<unsigned char> bytes;
        if (!(words >> offset)) {
            return ERROR_INVALID_PARAMETER;
        }
        while (words >> more) {
            digits += more;
        }
        return parseHex(digits, bytes) ? write(objectName, offset, bytes) : ERROR_INVALID_PARAMETER;
    }
    if (command == "mutex") {
        std::string ownership;
        words >> ownership;
        if (ownership != "owned" && ownership != "free") {
            return ERROR_INVALID_PARAMETER;
        }
        const BOOL owned = ownership == "owned" ? TRUE : FALSE;
        return createNamed(mutexes, objectName, [&] { return CreateMutexW(nullptr, owned, objectName.c_str()); });
    }
    if (command == "release" || command == "closemutex" || command == "wait") {
        HANDLE mutex = findNamed(mutexes, objectName);
        if (mutex == nullptr) {
            return ERROR_NOT_FOUND;
        }
        if (command == "release") {
            return ReleaseMutex(mutex) ? ERROR_SUCCESS : GetLastError();
        }
        if (command == "wait") {
            const DWORD result = WaitForSingleObject(mutex, 0);
            return result == WAIT_OBJECT_0 ? ERROR_SUCCESS : (result == WAIT_FAILED ? GetLastError() : result);
        }
        mutexes.erase(objectName);
        return ERROR_SUCCESS;
    }
    if (command == "event") {
        return createNamed(events, objectName, [&] { return CreateEventW(nullptr, FALSE, FALSE, objectName.c_str()); });
    }
    if (command == "signal") {
        HANDLE event = findNamed(events, objectName);
        if (event == nullptr) {
            return ERROR_NOT_FOUND;
        }
        return SetEvent(event) ? ERROR_SUCCESS : GetLastError();
    }
    return unmap(objectName);  // the last known command
}

}  // namespace

int main() {
    std::string line;
    bool done = false;
    while (!done && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const DWORD result = run(line, done);
        if (result == ERROR_SUCCESS) {
            std::cout << "ok" << std::endl;
        } else {
            std::cout << "error " << result << std::endl;
        }
    }
    return 0;
}
