#pragma once

#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return folder; }
    // The folder joined with name.
    std::string file(const std::string& name) const;

private:
    std::string folder;
};

std::string readWholeFile(const std::string& path);

}  // namespace testsupport
