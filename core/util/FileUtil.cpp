#include "core/util/FileUtil.h"

#include <cwctype>

#include "core/util/FileSystem.h"

namespace core::util {

bool isAbsolutePath(const std::wstring& path) {
    return path.find(L":\\") != std::wstring::npos;
}

void appendPath(std::wstring& folder, const std::wstring& path) {
    if (!folder.empty() && folder.back() == L'\\') {
        folder.pop_back();
    }
    if (folder.empty() || folder.back() != L'\\') {
        folder.push_back(L'\\');
    }
    if (isAbsolutePath(path)) {
        folder.clear();
    }
    folder += path;
}

std::wstring getExtension(const std::wstring& path) {
    const auto dot = path.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : path.substr(dot + 1);
}

std::wstring removeExtension(const std::wstring& path) {
    const auto dot = path.rfind(L'.');
    return dot == std::wstring::npos ? path : path.substr(0, dot);
}

bool hasExtension(const std::vector<std::wstring>& extensions, const std::wstring& fileName) {
    const std::wstring extension = getExtension(fileName);
    for (const auto& entry : extensions) {
        if (entry == L"*" || entry == extension) {
            return true;
        }
    }
    return false;
}

void listFolder(std::vector<std::wstring>& folders, std::vector<std::wstring>& files, bool append,
                const std::wstring& folder) {
    if (!append) {
        folders.clear();
        files.clear();
    }
    if (folder == L"\\") {
        getLogicalDrives(folders);
        return;
    }
    std::wstring base = folder;
    if (base.empty() || base.back() != L'\\') {
        base += L'\\';
    }
    // The search pattern, the folder and "*", must fit 259 characters.
    if (base.size() + 1 > 259) {
        return;
    }
    std::vector<detail::FolderEntry> entries;
    detail::listFolderEntries(base, entries);
    for (const auto& entry : entries) {
        if (!entry.isFolder) {
            files.push_back(entry.name);
        } else if (entry.name != L".") {
            folders.push_back(entry.name + L"\\");
        }
    }
}

void listFilesWithExtensions(std::vector<std::wstring>& files, std::vector<std::wstring>& folders,
                             const std::vector<std::wstring>& extensions, const std::wstring& folder) {
    files.clear();
    folders.clear();
    std::vector<std::wstring> all;
    listFolder(folders, all, false, folder);
    for (const auto& file : all) {
        if (hasExtension(extensions, file)) {
            files.push_back(file);
        }
    }
}

namespace {

bool isForbiddenInFileName(wchar_t c) {
    return static_cast<unsigned long>(c) < 32 || c == L'"' || c == L'*' || c == L'/' || c == L':' || c == L'<' ||
           c == L'>' || c == L'?' || c == L'\\' || c == L'|';
}

bool equalsIgnoringCase(const std::wstring& text, const wchar_t* word) {
    std::size_t i = 0;
    for (; word[i] != 0; ++i) {
        if (i >= text.size() || std::towupper(static_cast<std::wint_t>(text[i])) != static_cast<std::wint_t>(word[i])) {
            return false;
        }
    }
    return i == text.size();
}

}  // namespace

int checkFileName(const wchar_t* name) {
    if (name == nullptr || name[0] == 0) {
        return -1;
    }
    constexpr std::size_t maximumScan = 256;
    std::size_t length = 0;
    std::size_t firstDot = std::wstring::npos;
    std::size_t firstNonDot = std::wstring::npos;
    for (; length < maximumScan && name[length] != 0; ++length) {
        const wchar_t c = name[length];
        if (isForbiddenInFileName(c)) {
            return static_cast<int>(static_cast<unsigned long>(c));
        }
        if (c == L'.') {
            if (firstDot == std::wstring::npos) {
                firstDot = length;
            }
        } else if (firstNonDot == std::wstring::npos) {
            firstNonDot = length;
        }
    }
    if (length >= maximumScan) {
        return -1;
    }
    if (firstNonDot == std::wstring::npos) {
        return '.';
    }
    if (firstDot == 0) {
        return 0;
    }
    const std::wstring stem(name, firstDot == std::wstring::npos ? length : firstDot);
    struct Reserved {
        const wchar_t* name;
        int result;
    };
    static const Reserved reserved[] = {{L"AUX", -3}, {L"CON", -4}, {L"NUL", -5}, {L"PRN", -6}, {L"CLOCK$", -2}};
    for (const auto& entry : reserved) {
        if (equalsIgnoringCase(stem, entry.name)) {
            return entry.result;
        }
    }
    if (stem.size() == 4) {
        const auto fourth = static_cast<int>(static_cast<unsigned long>(stem[3]));
        if (equalsIgnoringCase(stem.substr(0, 3), L"COM")) {
            return 42 - fourth;
        }
        if (equalsIgnoringCase(stem.substr(0, 3), L"LPT")) {
            return 33 - fourth;
        }
    }
    return 0;
}

}  // namespace core::util
