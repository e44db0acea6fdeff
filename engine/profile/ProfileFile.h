#pragma once

#include <functional>
#include <string>

#include "core/util/XMLHelpers.h"

namespace Morva::Profile {

// The typed, versioned XML file both kinds of profile are saved in. Every failure is logged
// at the given location with the file's path and reported as false.
struct ProfileFile {
    const char* type;  // "Morva Profile", "Source Profile"
    int version;       // the version this program writes
    const char* writeLocation;
    const char* readLocation;

    bool write(const std::wstring& path, const std::function<bool(core::util::XMLNode*)>& writeElements) const;
    // Reads the document and checks its file info and type; the version found is the
    // caller's to judge.
    bool open(const std::wstring& path, core::util::XMLDocument& doc, core::util::XMLTextBuffer& buffer,
              int& versionFound) const;
};

}  // namespace Morva::Profile
