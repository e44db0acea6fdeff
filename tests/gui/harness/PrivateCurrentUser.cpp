#include "tests/gui/harness/PrivateCurrentUser.h"

#include <atomic>

namespace guitest {

PrivateCurrentUser::PrivateCurrentUser() : key(nullptr) {
    static std::atomic<int> counter{0};
    path = L"Software\\MorvaTests\\" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
           std::to_wstring(::GetTickCount64()) + L"_" + std::to_wstring(counter++);
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &key, nullptr) != ERROR_SUCCESS) {
        key = nullptr;
        return;
    }
    if (::RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) {
        ::RegCloseKey(key);
        key = nullptr;
    }
}

PrivateCurrentUser::~PrivateCurrentUser() {
    if (key == nullptr) {
        return;
    }
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegCloseKey(key);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace guitest
