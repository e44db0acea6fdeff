#pragma once

#include <windows.h>

namespace Source::Forza {

// A library of the system folder, loaded from there only, so that a copy with the same name
// placed beside the program is never taken; freed by its destructor.
class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* name);
    ~SystemLibrary();
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    bool isLoaded() const { return module != nullptr; }
    // The reason the load failed (GetLastError), 0 when loaded.
    DWORD loadError() const { return error; }

    // Looks up an entry point by name into function; false when the library lacks it.
    template <typename Function>
    bool find(const char* name, Function& function) const {
        const FARPROC address = module ? GetProcAddress(module, name) : nullptr;
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
        return function != nullptr;
    }

private:
    HMODULE module;
    DWORD error;
};

}  // namespace Source::Forza
