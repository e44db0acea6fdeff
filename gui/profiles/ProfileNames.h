#pragma once

#include <cstdint>
#include <string>

namespace GUI {

// One line of a profile list: the file name without its extension, and whether the file is
// in the user folder.
struct ProfileEntry {
    std::wstring name;
    bool userDefined = false;
};

// One line of the source list.
struct SourceEntry {
    std::wstring name;
    int32_t id = 0;
};

// Compares with 'a' to 'z' upper-cased (nothing else changes), unit by unit as unsigned
// 16-bit values; on a common prefix the shorter is the smaller.
int compareNoCase(const std::wstring& a, const std::wstring& b);
bool lessNoCase(const std::wstring& a, const std::wstring& b);
bool lessEntryNoCase(const ProfileEntry& a, const ProfileEntry& b);
// Same flag, and names that name one file (core::util::sameFileName).
bool entriesMatch(const ProfileEntry& a, const ProfileEntry& b);
// A profile name may serve with its extension ("spr" or "mpr") as a file name. An empty
// name is refused: its file would be the bare extension, and its selection could not be kept.
bool isValidProfileName(const std::wstring& name, const wchar_t* extension);
// The line of an entry in its list: "# " for a user profile, two blanks for a predefined one.
std::wstring entryLineText(const ProfileEntry& entry);

}  // namespace GUI
