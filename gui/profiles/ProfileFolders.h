#pragma once

#include <string>

namespace GUI {

// The predefined profiles ship beside the executable; the user's own live in the all-users
// documents folder, which every Windows user of the machine shares. Every folder ends with '\'.
std::wstring getUserSourceProfilesFolder();
std::wstring getUserMorvaProfilesFolder();
std::wstring getDefaultSourceProfilesFolder();
std::wstring getDefaultMorvaProfilesFolder();
// Only where the import dialog opens; never listed.
std::wstring getOptionalSourceProfilesFolder();

// The file of a profile name: in the predefined folder when predefined, else the user's.
std::wstring getSourceProfilePath(const std::wstring& name, bool predefined);
std::wstring getMorvaProfilePath(const std::wstring& name, bool predefined);

// Creates "Pelto Systems", "Morva Manager" and the two user folders, in this order. An
// existing folder counts as created; anything else in its place (a file) does not. False at
// the first failure.
bool createUserProfileFolders();
// The same under another documents folder (ends with '\').
bool createUserProfileFolders(const std::wstring& documentsFolder);
std::wstring getUserSourceProfilesFolder(const std::wstring& documentsFolder);
std::wstring getUserMorvaProfilesFolder(const std::wstring& documentsFolder);

// Opens a user folder in the shell; the result is not looked at.
void exploreUserSourceProfiles();
void exploreUserMorvaProfiles();

}  // namespace GUI
