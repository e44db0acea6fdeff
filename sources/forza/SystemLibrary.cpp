#include "sources/forza/SystemLibrary.h"

namespace Source::Forza {

SystemLibrary::SystemLibrary(const wchar_t* name)
    : module(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)), error(module ? 0 : GetLastError()) {}

SystemLibrary::~SystemLibrary() {
    if (module)
        FreeLibrary(module);
}

}  // namespace Source::Forza
