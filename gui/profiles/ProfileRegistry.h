#pragma once

#include <windows.h>

#include <string>

#include "gui/profiles/ProfileNames.h"

namespace GUI {

// HKEY_CURRENT_USER key of the remembered selections.
extern const wchar_t* const profilesRegistryKey;

// Opens the key for writing, creating it when needed; null when neither works.
HKEY openProfilesKeyForWriting();
// Opens the key for reading; null when it does not open.
HKEY openProfilesKeyForReading();

// The characters of value, 2 bytes each, without a terminating null.
void writeRegistryText(HKEY key, const wchar_t* name, const std::wstring& value);
// A REG_SZ of at most 1024 bytes, taken up to the byte count returned (or an embedded
// null). A missing value, another type, an odd size or a longer value: false.
bool readRegistryText(HKEY key, const wchar_t* name, std::wstring& value);

// The stored form of a remembered entry: the line prefix then the name.
std::wstring entryRegistryText(const ProfileEntry& entry);
// Fewer than 3 characters: nothing remembered (false). Else '#' first marks a user profile
// and the name starts at the third character.
bool parseEntryRegistryText(const std::wstring& text, ProfileEntry& entry);

}  // namespace GUI
