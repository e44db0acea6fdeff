#include "gui/profiles/ProfileImport.h"

#include <commdlg.h>

#include "core/log/Log.h"
#include "core/util/FilePath.h"
#include "core/util/FileUtil.h"
#include "gui/profiles/ProfileFolders.h"

namespace GUI {

namespace {

std::wstring lowerCase(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return text;
}

// Empty when the path cannot be resolved. The buffer grows to what the path needs: a
// result longer than MAX_PATH is no empty path.
std::wstring fullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (length == 0) {
            return std::wstring();
        }
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, L'\0');
    }
}

bool sameFile(const std::wstring& a, const std::wstring& b) {
    const std::wstring fullA = fullPath(a);
    const std::wstring fullB = fullPath(b);
    return !fullA.empty() && !fullB.empty() && core::util::sameFileName(fullA, fullB);
}

}  // namespace

std::vector<std::wstring> splitOpenFileResult(const wchar_t* buffer, size_t length) {
    std::vector<std::wstring> texts;
    size_t i = 0;
    while (i < length && buffer[i] != L'\0') {
        size_t start = i;
        while (i < length && buffer[i] != L'\0') {
            ++i;
        }
        texts.emplace_back(buffer + start, i - start);
        ++i;
    }
    std::vector<std::wstring> paths;
    if (texts.size() == 1) {
        paths.push_back(texts[0]);
    } else {
        for (size_t k = 1; k < texts.size(); ++k) {
            paths.push_back(texts[0] + L"\\" + texts[k]);
        }
    }
    return paths;
}

int importProfileFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& userSourceFolder,
                       const std::wstring& userMorvaFolder) {
    int imported = 0;
    for (const std::wstring& chosen : paths) {
        core::util::FilePath path(chosen);
        if (!path.exists()) {
            continue;
        }
        std::wstring source = path.toWString();
        std::wstring fileName = path.getFileName();
        std::wstring extension = lowerCase(path.getExtension());
        const std::wstring* folder = nullptr;
        if (extension == L"mpr") {
            folder = &userMorvaFolder;
        } else if (extension == L"spr") {
            folder = &userSourceFolder;
        }
        if (folder == nullptr) {
            MORVA_LOG_WARNING("GUI::MainDialog::OnImportProfiles", "Not valid profile");
            std::wstring text = L"This file is not a valid profile: " + fileName;
            ::MessageBoxW(owner, text.c_str(), L"", MB_ICONERROR);
            continue;
        }
        // The lists take only lower-case extensions: store the copy with one.
        size_t dot = fileName.rfind(L'.');
        std::wstring destination = *folder + fileName.substr(0, dot) + L"." + extension;
        if (sameFile(source, destination)) {
            continue;  // already in place: nothing to copy
        }
        if (::CopyFileW(source.c_str(), destination.c_str(), TRUE)) {
            ++imported;
            continue;
        }
        MORVA_LOG_WARNING("GUI::MainDialog::OnImportProfiles", "Profile already exits");
        std::wstring question = L"This profile already exits: \n" + fileName + L"\n\nDo you want to replace it ?";
        if (::MessageBoxW(owner, question.c_str(), L"", MB_ICONQUESTION | MB_YESNO) == IDYES &&
            ::CopyFileW(source.c_str(), destination.c_str(), FALSE)) {
            ++imported;
        }
    }
    return imported;
}

int importProfiles(HWND owner) {
    std::vector<wchar_t> buffer(5200, L'\0');
    std::wstring startFolder = getOptionalSourceProfilesFolder();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"Profiles (*.spr *.mpr)\0*.spr;*.mpr\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = startFolder.c_str();
    dialog.lpstrTitle = L"Choose Profiles to import";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY;
    if (!::GetOpenFileNameW(&dialog)) {
        return 0;
    }
    std::vector<std::wstring> paths = splitOpenFileResult(buffer.data(), buffer.size());
    int imported = importProfileFiles(owner, paths, getUserSourceProfilesFolder(), getUserMorvaProfilesFolder());
    if (imported > 0) {
        ::MessageBoxW(owner, L"Profile(s) successfully imported", L"", MB_ICONINFORMATION);
    }
    return imported;
}

}  // namespace GUI
