#include "gui/profiles/ProfileRegistry.h"

namespace GUI {

const wchar_t* const profilesRegistryKey = L"Software\\PeltoSystems\\MorvaManager\\Profiles";

namespace {
const DWORD textBufferBytes = 1024;
}

HKEY openProfilesKeyForWriting() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, profilesRegistryKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        return key;
    }
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, profilesRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &key, nullptr) == ERROR_SUCCESS) {
        return key;
    }
    return nullptr;
}

HKEY openProfilesKeyForReading() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, profilesRegistryKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        return key;
    }
    return nullptr;
}

void writeRegistryText(HKEY key, const wchar_t* name, const std::wstring& value) {
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                     static_cast<DWORD>(value.size() * sizeof(wchar_t)));
}

bool readRegistryText(HKEY key, const wchar_t* name, std::wstring& value) {
    wchar_t buffer[textBufferBytes / sizeof(wchar_t)] = {};
    DWORD type = REG_NONE;
    DWORD size = textBufferBytes;
    // The values are stored without a terminator: the byte count is what ends the text.
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ || size % sizeof(wchar_t) != 0 || size > textBufferBytes) {
        return false;
    }
    std::wstring text(buffer, size / sizeof(wchar_t));
    size_t end = text.find(L'\0');
    if (end != std::wstring::npos) {
        text.resize(end);
    }
    value = text;
    return true;
}

std::wstring entryRegistryText(const ProfileEntry& entry) {
    return entryLineText(entry);
}

bool parseEntryRegistryText(const std::wstring& text, ProfileEntry& entry) {
    if (text.size() < 3) {
        return false;
    }
    entry.userDefined = text[0] == L'#';
    entry.name = text.substr(2);
    return true;
}

}  // namespace GUI
