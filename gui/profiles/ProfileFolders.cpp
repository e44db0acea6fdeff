#include "gui/profiles/ProfileFolders.h"

#include <windows.h>

#include <shellapi.h>

#include "core/util/FileUtil.h"

namespace GUI {

namespace {

std::wstring baseFolder(const std::wstring& documentsFolder) {
    return documentsFolder + L"Pelto Systems\\Morva Manager\\";
}

bool createFolder(const std::wstring& folder) {
    if (::CreateDirectoryW(folder.c_str(), nullptr)) {
        return true;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void explore(const std::wstring& folder) {
    ::ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}

}  // namespace

std::wstring getUserSourceProfilesFolder(const std::wstring& documentsFolder) {
    return baseFolder(documentsFolder) + L"UserSourceProfiles\\";
}

std::wstring getUserMorvaProfilesFolder(const std::wstring& documentsFolder) {
    return baseFolder(documentsFolder) + L"UserMorvaProfiles\\";
}

std::wstring getUserSourceProfilesFolder() {
    return getUserSourceProfilesFolder(core::util::getCommonDocumentsFolder());
}

std::wstring getUserMorvaProfilesFolder() {
    return getUserMorvaProfilesFolder(core::util::getCommonDocumentsFolder());
}

std::wstring getDefaultSourceProfilesFolder() {
    return core::util::getExecutableFolder() + L"DefaultSourceProfiles\\";
}

std::wstring getDefaultMorvaProfilesFolder() {
    return core::util::getExecutableFolder() + L"DefaultMorvaProfiles\\";
}

std::wstring getOptionalSourceProfilesFolder() {
    return core::util::getExecutableFolder() + L"OptionalSourceProfiles\\";
}

std::wstring getSourceProfilePath(const std::wstring& name, bool predefined) {
    return (predefined ? getDefaultSourceProfilesFolder() : getUserSourceProfilesFolder()) + name + L".spr";
}

std::wstring getMorvaProfilePath(const std::wstring& name, bool predefined) {
    return (predefined ? getDefaultMorvaProfilesFolder() : getUserMorvaProfilesFolder()) + name + L".mpr";
}

bool createUserProfileFolders(const std::wstring& documentsFolder) {
    return createFolder(documentsFolder + L"Pelto Systems") &&
           createFolder(documentsFolder + L"Pelto Systems\\Morva Manager") &&
           createFolder(getUserMorvaProfilesFolder(documentsFolder)) &&
           createFolder(getUserSourceProfilesFolder(documentsFolder));
}

bool createUserProfileFolders() {
    return createUserProfileFolders(core::util::getCommonDocumentsFolder());
}

void exploreUserSourceProfiles() {
    explore(getUserSourceProfilesFolder());
}

void exploreUserMorvaProfiles() {
    explore(getUserMorvaProfilesFolder());
}

}  // namespace GUI
